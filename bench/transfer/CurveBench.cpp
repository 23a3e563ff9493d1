// The curves of a well through the table-section writer and reader: <curves> curves of <points>
// points each are stored where the server kind keeps them (DIGITS, or digit rows on SYBASE),
// exported as one section, deleted and imported again; the points read back are compared byte
// for byte. Each step's time is printed with its ratio to the anchor measured in the same run:
// writing the same point bytes to a file and reading them back. Peak memory is the process's.
//
//   curve_bench <connect> <MICROSOFT JET|SYBASE|ORACLE> <curves> <points> <scratch folder>
//
// The connection must reach an empty database (or schema) of its own.
#include "recordsets/CurveSets.h"
#include "tools/SchemaSql.h"

#include "db/Connection.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "curve_bench: %s\n", what.c_str());
    std::exit(1);
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void MakePoints(CXYBinary& points, long count, int curve)
{
    points.FreeData();
    points.SetGrowBy(static_cast<int>(16 * count));
    for (long i = 0; i < count; ++i)
        points.Append(1000 + i * 0.1524, std::sin(i * 0.001 * (curve + 1)) * 100 + curve);
}

std::string Bytes(const CLongBinary& points)
{
    if (!points.m_hData)
        return {};
    const char* bytes = static_cast<const char*>(GlobalLock(points.m_hData));
    std::string copy(bytes, points.m_dwDataLength);
    GlobalUnlock(points.m_hData);
    return copy;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        Fail("usage: curve_bench <connect> <server kind> <curves> <points> <scratch folder>");
    const CString kind = argv[2];
    const int curves = std::atoi(argv[3]);
    const long points = std::atol(argv[4]);
    const std::string stream = std::string(argv[5]) + "/curves.dat";
    const std::string anchorFile = std::string(argv[5]) + "/anchor.dat";
    try {
        CDynaDatabase db;
        if (!db.Open(nullptr, FALSE, FALSE, argv[1]))
            Fail("cannot connect");
        CDigitalCurveSet curveTable(&db);
        CDigitalCurveDigitSet digitTable(&db);
        for (CExtRecordset* set : {static_cast<CExtRecordset*>(&curveTable), static_cast<CExtRecordset*>(&digitTable)})
            for (const CString& statement : BuildCreateStatements(*set, db.GetDialect()))
                db.ExecuteSQL(statement);

        // The anchor: the same bytes to a file and back (making the points is not timed).
        CXYBinary buffer;
        double anchor = 0;
        {
            std::FILE* out = std::fopen(anchorFile.c_str(), "wb");
            for (int c = 0; c < curves; ++c) {
                MakePoints(buffer, points, c);
                const std::string bytes = Bytes(buffer);
                auto start = std::chrono::steady_clock::now();
                std::fwrite(bytes.data(), 1, bytes.size(), out);
                anchor += Seconds(start);
            }
            auto start = std::chrono::steady_clock::now();
            std::fflush(out);
            fsync(fileno(out));
            std::fclose(out);
            std::vector<char> back(static_cast<size_t>(points) * 16);
            std::FILE* in = std::fopen(anchorFile.c_str(), "rb");
            while (std::fread(back.data(), 1, back.size(), in) == back.size()) {
            }
            std::fclose(in);
            anchor += Seconds(start);
        }
        long peak = PeakKiB();
        std::remove(anchorFile.c_str());

        // Store the curves where this kind keeps them.
        auto start = std::chrono::steady_clock::now();
        {
            CDigitalCurveSet set(&db);
            set.m_strServerKind = kind;
            set.m_strFilter = "1 = 2";
            set.Open();
            db.BeginTrans();
            for (int c = 0; c < curves; ++c) {
                set.AddNew();
                set.m_UWI = "W1";
                set.m_ID.Format("C%03d", c);
                MakePoints(set.IsSybase() ? set.m_digitBuffer : set.m_DIGITS, points, c);
                if (set.IsSybase()) {
                    set.m_strDigitUWI = set.m_UWI;
                    set.m_strDigitCurveID = set.m_ID;
                    set.WriteDigitChunks();
                }
                set.Update();
            }
            db.CommitTrans();
            set.Close();
        }
        const double store = Seconds(start);
        const long peakStore = PeakKiB();

        start = std::chrono::steady_clock::now();
        {
            CFile file(stream.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            CDigitalCurveSet set(&db);
            set.m_strServerKind = kind;
            set.m_strFilter = "UWI = 'W1'";
            if (!set.ExportTable(&ar, TRUE, nullptr))
                Fail("export failed");
            ar.Close();
        }
        const double exportTime = Seconds(start);
        const long peakExport = PeakKiB();

        db.ExecuteSQL("DELETE FROM ZQ_DIGITAL_CURVE");
        db.ExecuteSQL("DELETE FROM ZQ_DIGITAL_CURVE_DIGIT");
        start = std::chrono::steady_clock::now();
        {
            CFile file(stream.c_str(), CFile::modeRead);
            CArchive ar(&file, CArchive::load);
            CString tag, name;
            ar >> tag >> name;
            CDigitalCurveSet set(&db);
            set.m_strServerKind = kind;
            set.m_strFileVersion = "2016.0.2.0";
            set.m_strUWI = "W1";   // the well the stream belongs to: its delete statement names it
            CString error;
            if (!set.ImportTable(&ar, nullptr, TRUE, &error))
                Fail("import failed: " + error.str());
        }
        const double importTime = Seconds(start);
        const long peakImport = PeakKiB();
        std::remove(stream.c_str());

        // Every curve's points came back byte for byte. Read in the table's order: sorting rows
        // that hold whole curves would make the database's sorter hold them all.
        CDigitalCurveSet check(&db);
        check.m_strServerKind = kind;
        check.Open();
        int found = 0;
        for (; !check.IsEOF(); check.MoveNext(), ++found) {
            MakePoints(buffer, points, std::atoi(check.m_ID.Mid(1)));
            if (check.IsSybase())
                check.GatherDigitChunks();
            if (Bytes(check.IsSybase() ? check.m_digitBuffer : check.m_DIGITS) != Bytes(buffer))
                Fail("curve " + check.m_ID.str() + " came back changed");
        }
        if (found != curves)
            Fail("curves missing after the import");

        const double megabytes = static_cast<double>(curves) * static_cast<double>(points) * 16 / 1e6;
        std::printf("%s, %d curves of %ld points (%.0f MB of points)\n", kind.GetString(), curves, points, megabytes);
        std::printf("  anchor (file write + read)  %7.2f s\n", anchor);
        std::printf("  store                       %7.2f s  ratio %5.1f\n", store, store / anchor);
        std::printf("  export                      %7.2f s  ratio %5.1f\n", exportTime, exportTime / anchor);
        std::printf("  import                      %7.2f s  ratio %5.1f\n", importTime, importTime / anchor);
        std::printf("  peak memory after making the points %ld KiB, storing %ld, exporting %ld, importing %ld, "
                    "checking %ld\n",
                    peak, peakStore, peakExport, peakImport, PeakKiB());
        std::printf("  peak memory of the run     %7ld MiB  (goal: 100 MiB)\n", PeakKiB() / 1024);
    } catch (CException& e) {
        Fail(e.GetMessageText().str());
    }
    return 0;
}
