// Helpers of the import tests: hand-made streams written as the format's own items (a header of
// any version with the fields its version carries, table sections, survey-view blocks), packed
// into an export file and imported by an engine.
#pragma once

#include "transfer/ImportExport.h"

#include "tests/transfer/ExportFileTestSupport.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"

#include <string>
#include <vector>

namespace import_test {

using export_test::Bytes;

// The header of a file of `version`: the fields that version carries, by position.
struct Header {
    std::string version = "2016.0.2.0";
    time_t time = export_test::kExportTime;
    std::string extraLabel;   // a pair before the description, when not empty
    std::string descriptionLabel = "Description: ";
    std::string description = "Test file";
    std::string log = "L1";
    std::string wellName = "Well 1";
    std::string uwi = "W1";
    bool appVersion = true;     // version >= 9.0.1.9
    bool units = true;          // version >= 3.1
    std::string unitsValue = "Metric";
    bool todaysInterval = true; // version >= 1.92
    std::string entireWell = "No";
    std::vector<std::string> intervalData;
    std::vector<std::string> recordData;

    Bytes Write() const
    {
        Bytes b;
        b.Text("VELMORANT EARTHWORKS LTD.").Text("[HEADER]");
        b.Text("Time of Export: ").Time(time);
        b.Text("Product: ").Text("OMBRA*SUITE");
        b.Text("Version: ").Text(version);
        if (!extraLabel.empty())
            b.Text(extraLabel).Text("not the description");
        b.Text(descriptionLabel).Text(description);
        b.Text("Log: ").Text(log).Text("Well Name: ").Text(wellName).Text("UWI: ").Text(uwi);
        if (appVersion)
            b.Text("App Ver: ").Text("1.2.3.4");
        if (units)
            b.Text("Storage Units: ").Text(unitsValue);
        b.Text("[EXPORT OPTIONS]");
        b.Text("Log Configuration: ").Text("No").Text("Entire Well: ").Text(entireWell);
        if (todaysInterval)
            b.Text("Today's Interval: ").Text("Yes").Double(100.5).Double(200.25);
        b.Text("Morning Report: ").Text("").Text("Interval: ").Text("");
        b.Text("Interval Data:").Word(static_cast<unsigned>(intervalData.size()));
        for (const std::string& name : intervalData)
            b.Text(name);
        b.Text("Record Data:").Word(static_cast<unsigned>(recordData.size()));
        for (const std::string& name : recordData)
            b.Text(name);
        return b;
    }
};

// A table section's framing: tag, table, delete statement, mode and row count (rows follow).
inline Bytes& Section(Bytes& b, const std::string& table, const std::string& statement, unsigned rows = 0,
                      const std::string& mode = "INSERT")
{
    return b.Text("[TABLE]").Text(table).Text(statement).Text(mode).Word(rows);
}

// A survey-view block.
inline Bytes& View(Bytes& b, const std::string& name, const std::string& content)
{
    b.Text("[VIEWS]").Text(name);
    if (content.size() < 0xFFFF)
        b.Word(static_cast<unsigned>(content.size()));
    else
        b.Word(0xFFFF).Dword(static_cast<uint32_t>(content.size()));
    return b.Raw(content);
}

// Packs `stream` under `password` into `exp` through a packing engine of its own.
inline void Pack(const std::string& stream, const std::string& exp, const char* password = "pw")
{
    CImportExport packer;
    export_test::WriteFile(AfxMapPath(packer.GetTempStreamPath()).str(), stream);
    ASSERT_TRUE(packer.CompressExportFile(exp.c_str(), packer.GetTempStreamPath(), password));
}

// TRUE when the engine's temporary stream file exists.
inline bool StreamLeft(CImportExport& engine)
{
    return export_test::Exists(AfxMapPath(engine.GetTempStreamPath()).str());
}

} // namespace import_test
