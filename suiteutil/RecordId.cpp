// The ID counter file.
#include "suiteutil/RecordId.h"

#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kRecordLength = 40;
constexpr int kSiteOffset = 10;
constexpr int kSiteLength = 6;
constexpr int kNumberOffset = 16;
constexpr int kNumberLength = 14;
// The largest 14-digit running number. A record already holding it yields FALSE rather than a
// 15-digit number.
constexpr uint64_t kLargestNumber = 99999999999999ull;

// The running number: optional leading blanks, then at least one digit and nothing else.
BOOL ParseRunningNumber(const char* field, uint64_t& number)
{
    int i = 0;
    while (i < kNumberLength && field[i] == ' ')
        ++i;
    // An all-blank field is rejected.
    if (i == kNumberLength)
        return FALSE;
    number = 0;
    // Every character after the leading blanks must be a digit, so an inner or trailing blank
    // fails. Fourteen digits fit in 64 bits.
    for (; i < kNumberLength; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return FALSE;
        number = number * 10 + static_cast<uint64_t>(field[i] - '0');
    }
    return TRUE;
}

} // namespace

BOOL NextRecordID(CString* id)
{
    try {
        CFile file;
        // shareExclusive makes a concurrent open fail at once instead of waiting. Two callers
        // therefore never read the same number.
        if (!file.Open(AfxMapPath(RECORD_ID_FILE),
                       CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary))
            return FALSE;
        char record[kRecordLength];
        if (file.Read(record, kRecordLength) < static_cast<UINT>(kRecordLength))
            return FALSE;
        uint64_t number = 0;
        if (!ParseRunningNumber(record + kNumberOffset, number) || number >= kLargestNumber)
            return FALSE;
        char digits[kNumberLength + 1];
        // Example: 00000000000041 becomes 00000000000042. Only bytes 16..29 change; the rest of
        // the record is written back as read.
        std::snprintf(digits, sizeof digits, "%014llu", static_cast<unsigned long long>(number + 1));
        std::memcpy(record + kNumberOffset, digits, kNumberLength);
        // Rewinds so that the record overwrites itself in place.
        file.SeekToBegin();
        file.Write(record, kRecordLength);
        // Flushed and closed before id is set, so a write error throws with id still unchanged.
        file.Flush();
        file.Close();
        *id = CString(record + kSiteOffset, kSiteLength) + CString(digits, kNumberLength);
        return TRUE;
    } catch (const CFileException&) {
        AfxMessageBox("File Exception during ID generation.", MB_ICONEXCLAMATION);
        return FALSE;
    }
}
