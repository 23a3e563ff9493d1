// xfer_steering_hash: prints the value for the settings key "Steering Launch Hash" (section
// "General") that makes a new steering launch text ("<password>|steer") start the steering mode.
// The text is read from the first line of standard input, so that it never shows among the
// process's arguments.
//
//   printf '%s\n' 'newpassword|steer' | xfer_steering_hash
#include "app/CommandLine.h"

#include <cstdio>
#include <iostream>
#include <string>

int main()
{
    std::string text;
    if (!std::getline(std::cin, text) || text.empty()) {
        std::fprintf(stderr, "give the steering launch text on the first line of standard input\n");
        return 2;
    }
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    CString hash = AfxHashSteeringLaunchText(text.c_str());
    if (hash.IsEmpty()) {
        std::fprintf(stderr, "the hash could not be made\n");
        return 1;
    }
    std::printf("[General]\nSteering Launch Hash=%s\n", hash.GetString());
    return 0;
}
