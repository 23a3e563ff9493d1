// One step of the table-section benchmark (bench/run drives the steps and the anchors): the well
// header table written and read through the table-section writer and reader, each step in a
// process of its own so that its peak memory is its own. Prints "seconds peak-KiB" on stdout.
//
//   table_section_bench generate <rows> <INSERT|UPDATE|CHANGED> <stream>
//                                                                  rows of generated wells, no database;
//                                                                  CHANGED: UPDATE sections whose rows
//                                                                  each carry a well name of their own
//   table_section_bench schema   <connect>                         the table with its indexes
//   table_section_bench import   <connect> <stream>                the sections into the table
//   table_section_bench export   <connect> <stream>                the table as sections
//   table_section_bench export-packed <connect> <exp>              the table as sections packed into an
//                                                                  export file as the engine's export packs
//                                                                  (while the stream is written)
//   table_section_bench import-packed <connect> <exp>              that file unpacked by the engine, then
//                                                                  its sections into the table
//
// The generated rows vary like real headers (GeneratedRows.h).
#include "bench/transfer/GeneratedRows.h"
#include "recordsets/WellSets.h"
#include "tools/SchemaSql.h"

#include "db/Connection.h"
#include "db/TableSection.h"
#include "transfer/FollowedStreamFile.h"
#include "transfer/ImportExport.h"

#include "platform/crush/Crush.h"
#include "platform/os/Path.h"

#include "platform/core/Archive.h"
#include "platform/core/CLocale.h"
#include "platform/core/File.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kFileVersion[] = "2016.0.2.0";

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "table_section_bench: %s\n", what.c_str());
    std::exit(1);
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Fills every column of the set for row `n` (GeneratedRows.h); the first column, the UWI, is
// a well of its own per row.
void FillRow(CWellSet& set, long n, bool renamed = false)
{
    std::vector<CColumnDescriptor> columns;
    set.GetColumnDescriptors(columns);
    const CString uwi = AfxFormatC("100/%02ld-%02ld-%03ld-%02ldW5/00", n % 16 + 1, n / 16 % 36 + 1, n / 576 % 1000,
                                   n / 576000 % 30 + 1);
    FillGeneratedRow(columns, n, {{columns.front().name, uwi}});
    // Set afterwards: every other column keeps its generated value.
    if (renamed)
        set.m_WELL_NAME = AfxFormatC("Renamed %ld", n);
}

// A well table's section may delete only its own well's rows; the benchmark's rows belong to many
// wells, so its sections carry a statement that deletes nothing (UWI = ''), when generated and when
// exported alike.
class CBenchWellSet : public CWellSet {
public:
    using CWellSet::CWellSet;
    CString GetDeleteStatement() override
    {
        CString filter = m_strFilter;
        m_strFilter = "UWI = ''";
        CString statement = CWellSet::GetDeleteStatement();
        m_strFilter = filter;
        return statement;
    }
};

void Generate(long rows, CString mode, const char* path)
{
    const bool renamed = mode == "CHANGED";
    if (renamed)
        mode = "UPDATE";
    CBenchWellSet set(nullptr);
    set.m_strFileVersion = kFileVersion;
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    CString statement = mode == "INSERT" ? set.GetDeleteStatement() : CString("DELETE");
    long written = 0;
    do {
        long count = std::min<long>(rows - written, TABLE_SECTION_MAX_ROWS);
        ar << CString(TABLE_SECTION_TAG) << SectionTableName(set.GetDefaultSQL()) << statement << mode
           << static_cast<WORD>(count);
        statement = "DELETE";
        for (long i = 0; i < count; ++i, ++written) {
            FillRow(set, written, renamed);
            set.Serialize(ar);
        }
    } while (written < rows);
    ar.Close();
}

void Open(CDynaDatabase& db, const char* connect)
{
    if (!db.Open(nullptr, FALSE, FALSE, connect))
        Fail("cannot connect");
}

void Schema(const char* connect)
{
    CDynaDatabase db;
    Open(db, connect);
    CWellSet set(&db);
    for (const CString& statement : BuildCreateStatements(set, db.GetDialect()))
        db.ExecuteSQL(statement);
}

void Import(const char* connect, const char* path)
{
    CDynaDatabase db;
    Open(db, connect);
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    ULONGLONG size = file.GetLength();
    while (true) {
        ar.Flush();
        if (file.GetPosition() >= size)
            break;
        CString tag, name;
        ar >> tag >> name;
        if (tag != TABLE_SECTION_TAG)
            Fail("not a table section");
        CWellSet set(&db);
        set.m_strServerKind = db.GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL ? SERVER_SYBASE : SERVER_JET;
        set.m_strFileVersion = kFileVersion;
        CString error;
        if (!set.ImportTable(&ar, nullptr, TRUE, &error))
            Fail("import failed: " + error.str());
    }
}

const char kPassword[] = "bench password";

// Writes the table's sections into an open file.
void ExportInto(const char* connect, CFile& file)
{
    CDynaDatabase db;
    Open(db, connect);
    CArchive ar(&file, CArchive::store, EXPORT_ARCHIVE_BUFFER);   // as the export writes
    CBenchWellSet set(&db);
    set.m_strServerKind = db.GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL ? SERVER_SYBASE : SERVER_JET;
    set.m_strFileVersion = kFileVersion;
    if (!set.ExportTable(&ar, TRUE, nullptr))
        Fail("export failed");
    ar.Close();
}

void Export(const char* connect, const char* path)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    ExportInto(connect, file);
}

// As CImportExport::Export packs: the stream is compressed while it is written, then sealed.
void ExportPacked(const char* connect, const char* exp)
{
    CImportExport engine;
    const CString stream = engine.GetTempStreamPath();
    CFollowedStreamFile file;
    if (!file.Open(AfxMapPath(stream), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        Fail("cannot create the stream");
    CrushSetWorkingFolder(engine.GetTempDirectory());
    CrushSetPassword(kPassword);
    file.Follow(stream);
    ExportInto(connect, file);
    file.Close();
    if (!engine.CompressExportFile(exp, stream, kPassword))
        Fail("packing failed");
}

// As the import unpacks (CImportExport::ExpandExportFile), then the sections into the table.
void ImportPacked(const char* connect, const char* exp)
{
    CImportExport engine;
    CString stream, error;
    if (!engine.ExpandExportFile(exp, stream, kPassword, TRUE, &error))
        Fail("unpacking failed: " + error.str());
    Import(connect, AfxMapPath(stream).str().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::string step = argc > 1 ? argv[1] : "";
    auto start = std::chrono::steady_clock::now();
    try {
        if (step == "generate" && argc == 5)
            Generate(std::atol(argv[2]), argv[3], argv[4]);
        else if (step == "schema" && argc == 3)
            Schema(argv[2]);
        else if (step == "import" && argc == 4)
            Import(argv[2], argv[3]);
        else if (step == "export" && argc == 4)
            Export(argv[2], argv[3]);
        else if (step == "export-packed" && argc == 4)
            ExportPacked(argv[2], argv[3]);
        else if (step == "import-packed" && argc == 4)
            ImportPacked(argv[2], argv[3]);
        else
            Fail("usage: generate <rows> <INSERT|UPDATE|CHANGED> <stream> | schema <connect> | "
                 "import <connect> <stream> | export <connect> <stream> | export-packed <connect> <exp> | "
                 "import-packed <connect> <exp>");
    } catch (CException& e) {
        Fail(e.GetMessageText().str());
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %ld\n", seconds, PeakKiB());
    return 0;
}
