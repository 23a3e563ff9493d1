// fuzz_import_seeds: makes the seeds of fuzz_import that the export writes (corpus/import/export_*).
//
//   fuzz_import_seeds <folder>
//
// A SQLite database of every table gets one generated row in each (every column filled, the well
// W1 and its log L1 as their keys; the links are left out, as their files are not there); the
// engine exports the entire well with its log configuration. Each table section of the unpacked
// stream becomes a seed of its own, the file's header, the section and the end marker:
// "export_<table>". So the seeds hold a section of every table of every category the export
// writes, in the export's own form. The whole stream (87 sections) is not a seed: an input of it
// costs about a second, and its mutations would hold the target far below its rate.
#include "transfer/ImportExport.h"

#include "bench/transfer/GeneratedRows.h"
#include "platform/core/Exceptions.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"
#include "recordsets/Catalog.h"
#include "tests/fuzz/FuzzSqlite.h"
#include "tools/SchemaSql.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class CQuietUi : public CUiDriver {
public:
    INT_PTR RunModal(CDialog&) override { return IDCANCEL; }
    int MessageBox(HWND, const CString&, const CString&, UINT) override { return IDOK; }
    void PumpMessages() override {}
};

// One generated row of W1 (log L1) in every table but the links, each table on its own: a row
// the table refuses is left out.
void FillEveryTable(CDatabase& db)
{
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        if (!entry->m_bDefinesTable)
            continue;
        std::unique_ptr<CExtRecordset> set(entry->Create(&db));
        const CString table = set->GetDefaultSQL();
        if (table == "ZQ_LINKS")
            continue;
        try {
            std::vector<CColumnDescriptor> columns;
            set->GetColumnDescriptors(columns);
            set->m_strFilter = "1 = 2";
            if (!set->Open(CRecordset::snapshot))
                continue;
            set->AddNew();
            std::map<CString, CString> keys = {
                {"UWI", "W1"}, {"PRIMARY_UWI", "W1"}, {"PRJ_ID", "L1"}, {"LOG_ID", "L1"}};
            if (table == "ZQ_PROJECT")
                keys["ID"] = "L1";
            FillGeneratedRow(columns, 1, keys);
            set->Update();
            set->Close();
        } catch (CException&) {
            std::fprintf(stderr, "no row in %s\n", table.GetString());
        }
    }
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// A tag as the stream writes it: its length in one byte, then its text.
std::string Tag(const char* text)
{
    return std::string(1, static_cast<char>(std::strlen(text))) + text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_import_seeds <folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    CQuietUi ui;
    AfxSetUiDriver(&ui);
    const std::string folder = fuzz_sqlite::MakeFolder("/tmp/fuzz-seeds.XXXXXX");
    std::unique_ptr<CDynaDatabase> db(fuzz_sqlite::Connect(folder + "/source.db", "SyncPragma=OFF;"));
    db->BeginTrans();
    for (const CString& statement : BuildSchemaStatements(db->GetDialect()))
        db->ExecuteSQL(statement);
    db->CommitTrans();
    db->BeginTrans();
    FillEveryTable(*db);
    db->CommitTrans();

    const std::string exp = folder + "/well.exp";
    CImportExport engine;
    engine.m_pDatabase = db.get();
    engine.m_strServerKind = "MICROSOFT JET";
    engine.m_strExportFile = AfxSystemPath(exp.c_str());
    engine.m_strPassword = "PW";
    engine.m_strUWI = "W1";
    engine.m_strLogID = "L1";
    engine.m_strStorageUnits = "M";
    engine.m_bEntireWell = TRUE;
    engine.m_bLogConfiguration = TRUE;
    if (!engine.Export()) {
        std::fprintf(stderr, "the export failed\n");
        return 1;
    }
    CString streamPath;
    if (!engine.ExpandExportFile(engine.m_strExportFile, streamPath, "PW", TRUE, nullptr)) {
        std::fprintf(stderr, "the export file does not unpack\n");
        return 1;
    }
    const std::string stream = ReadFile(AfxMapPath(streamPath).str());

    // The sections, found by their tags (no generated value holds one).
    const std::string table = Tag("[TABLE]");
    const std::string end = Tag("[END]");
    const size_t first = stream.find(table);
    const size_t last = stream.rfind(end);
    if (first == std::string::npos || last == std::string::npos || last < first) {
        std::fprintf(stderr, "the stream holds no table section\n");
        return 1;
    }
    const std::string header = stream.substr(0, first);
    std::set<std::string> named;
    int sections = 0;
    for (size_t at = first; at < last;) {
        size_t next = stream.find(table, at + table.size());
        if (next == std::string::npos || next > last)
            next = last;
        const std::string section = stream.substr(at, next - at);
        const size_t nameLength = static_cast<unsigned char>(section[table.size()]);
        std::string name = section.substr(table.size() + 1, nameLength);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A table written in several sections: each is a seed.
        for (int n = 2; !named.insert(name).second; ++n)
            name = name.substr(0, name.find('#')) + "#" + std::to_string(n);
        WriteFile(out + "/export_" + name, header + section + end);
        ++sections;
        at = next;
    }
    std::printf("%zu bytes, %d sections\n", stream.size(), sections);
    return 0;
}
