// Digital curves: where the points live per server kind (DIGITS, or digit rows of 30000 bytes on
// SYBASE), curves of 200,000 points carried byte for byte through a section on every kind, the
// ORACLE renaming and well override, scales that follow their curves, and a failing digit row
// that fails the whole section.
#include "recordsets/CurveSets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <tuple>

namespace {

using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

void MakePoints(CXYBinary& points, int count, double seed)
{
    points.SetGrowBy(16 * count);
    for (int i = 0; i < count; ++i)
        points.Append(1000 + i * 0.1, std::sin(i * seed) * 100);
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

std::string LongBinaryField(const std::string& bytes)
{
    std::string field(4, '\0');
    const auto n = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        field[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return field + bytes;
}

TEST(CurveSets, RecordsAndKeyFilters)
{
    CDigitalCurveSet curve(nullptr);
    curve.m_strServerKind = SERVER_JET;
    curve.m_UWI = "W1";
    curve.m_ID = "GR";
    curve.m_NULL_VALUE.m_strText = "-999.25";
    MakePoints(curve.m_DIGITS, 3, 1);
    const std::string record = TextField("W1") + TextField("GR") + TextField("") + TextField("") + TextField("-999.25")
                               + TextField("") + LongBinaryField(Bytes(curve.m_DIGITS));
    EXPECT_EQ(StoreRecord(curve), record);
    curve.BuildKeyFilter();
    EXPECT_STREQ(curve.m_strKeyFilter, "UWI = 'W1' AND ID = 'GR'");
    curve.m_ID = "G'R";
    curve.BuildKeyFilter();
    EXPECT_STREQ(curve.m_strKeyFilter, "UWI = 'W1' AND ID = 'G''R'");
    curve.m_ID.Empty();
    curve.BuildKeyFilter();
    EXPECT_TRUE(curve.m_strKeyFilter.IsEmpty());

    // A kind other than the three counts as MICROSOFT JET: the record still carries the points.
    CDigitalCurveSet other(nullptr);
    other.m_strServerKind = "INFORMIX";
    other.m_strFileVersion = "2016.0.2.0";
    EXPECT_EQ(LoadRecord(other, record), 0u);
    EXPECT_EQ(Bytes(other.m_DIGITS), Bytes(curve.m_DIGITS));

    CDigitalCurveScaleSet scale(nullptr);
    scale.m_UWI = "W1";
    scale.m_TOP_DEPTH.m_strText = "100.5";
    scale.BuildKeyFilter();
    EXPECT_TRUE(scale.m_strKeyFilter.IsEmpty());
    scale.m_BOTTOM_DEPTH.m_strText = "200";
    scale.BuildKeyFilter();
    EXPECT_STREQ(scale.m_strKeyFilter, "UWI = 'W1' AND TOP_DEPTH = 100.5  AND BOTTOM_DEPTH = 200");
    scale.m_LEFT_SCALE.m_strText = "1";
    scale.m_RIGHT_SCALE.m_strText = "2";
    const std::string scaleRecord = StoreRecord(scale);
    EXPECT_EQ(scaleRecord.substr(scaleRecord.size() - 4), TextField("2") + TextField("1"));   // right, then left

    CPrjCurveSetSet project(nullptr);
    project.m_ID = "P1";
    project.BuildKeyFilter();
    EXPECT_STREQ(project.m_strKeyFilter, "ID = 'P1'");
    EXPECT_TRUE(StoreRecord(project).empty());   // no export record
}

class CurveSetsDatabase : public xfer_test::DatabaseTest {
protected:
    void CreateCurveTables()
    {
        CDigitalCurveSet curve(&Db());
        CDigitalCurveDigitSet digits(&Db());
        CDigitalCurveScaleSet scale(&Db());
        CreateTable(Db(), curve);
        CreateTable(Db(), digits);
        CreateTable(Db(), scale);
    }

    // Stores a curve where this server kind (or `kind`) keeps its points.
    void StoreCurve(const char* uwi, const char* id, const CXYBinary& points, const char* kind = nullptr)
    {
        CDigitalCurveSet curve(&Db());
        curve.m_strServerKind = kind ? kind : ServerKind();
        curve.m_strFilter = "1 = 2";
        ASSERT_TRUE(curve.Open());
        curve.AddNew();
        curve.m_UWI = uwi;
        curve.m_ID = id;
        curve.m_UNITS = "API";
        if (curve.IsSybase()) {
            curve.m_digitBuffer = points;
            curve.m_strDigitUWI = uwi;
            curve.m_strDigitCurveID = id;
            ASSERT_TRUE(curve.WriteDigitChunks());
        } else {
            curve.m_DIGITS = points;
        }
        ASSERT_TRUE(curve.Update());
        curve.Close();
    }

    // The points of a stored curve, read where this server kind keeps them.
    std::string StoredPoints(const char* uwi, const char* id)
    {
        CDigitalCurveSet curve(&Db());
        curve.m_strServerKind = ServerKind();
        curve.m_strFilter = CString("UWI = '") + uwi + "' AND ID = '" + id + "'";
        EXPECT_TRUE(curve.Open());
        if (curve.IsEOF())
            return "<no curve>";
        if (curve.IsSybase()) {
            EXPECT_TRUE(curve.IsFieldNull(&curve.m_DIGITS));
            curve.GatherDigitChunks();
            return Bytes(curve.m_digitBuffer);
        }
        return Bytes(curve.m_DIGITS);
    }
};

// Curves of 200,000 points each go out as a section and come back byte for byte, in DIGITS or
// in digit rows of 30000 bytes numbered from 1 with DIGITS NULL in the curve row (SYBASE).
TEST_P(CurveSetsDatabase, LargeCurvesRoundTripByteForByte)
{
    CreateCurveTables();
    CXYBinary gr, sp, empty;
    MakePoints(gr, 200000, 0.01);
    MakePoints(sp, 200000, 0.07);
    StoreCurve("W1", "GR", gr);
    StoreCurve("W1", "SP", sp);
    StoreCurve("W1", "EMPTY", empty);
    StoreCurve("W2", "GR", sp);

    CDigitalCurveSet curves(&Db());
    curves.m_strServerKind = ServerKind();
    curves.m_strFilter = "UWI = 'W1'";
    rs_test::ScratchFile stream;
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&curves, TRUE}}));
    Execute({"DELETE FROM ZQ_DIGITAL_CURVE WHERE UWI = 'W1'", "DELETE FROM ZQ_DIGITAL_CURVE_DIGIT WHERE UWI = 'W1'"});

    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "W1"));
    EXPECT_EQ(StoredPoints("W1", "GR"), Bytes(gr));
    EXPECT_EQ(StoredPoints("W1", "SP"), Bytes(sp));
    EXPECT_EQ(StoredPoints("W1", "EMPTY"), "");
    EXPECT_EQ(StoredPoints("W2", "GR"), Bytes(sp));
    if (CString(ServerKind()) == SERVER_SYBASE) {
        // 3,200,000 bytes: 106 rows of 30000 and one of 20000.
        EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_DIGIT", "UWI = 'W1' AND CURVE_ID = 'GR'"), 107);
        EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_DIGIT", "UWI = 'W1' AND CURVE_ID = 'GR' AND SEQ_NO = 107"), 1);
        EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_DIGIT", "CURVE_ID = 'EMPTY'"), 0);
        EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE", "DIGITS IS NOT NULL"), 0);
    } else {
        EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_DIGIT"), 0);
        EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE", "ID = 'EMPTY' AND DIGITS IS NULL"), 1);
    }
}

// On SYBASE a curve of 65000 bytes is three digit rows (30000, 30000, 5000); a curve updated in
// update mode gets its rows rewritten; rows without data are skipped when gathering.
TEST_P(CurveSetsDatabase, DigitRows)
{
    if (CString(ServerKind()) != SERVER_SYBASE)
        GTEST_SKIP() << "digit rows are the SYBASE storage";
    CreateCurveTables();
    CXYBinary points;
    for (int i = 0; i < 4062; ++i)
        points.Append(i, -i);
    points.m_dwDataLength = 65000;   // not a whole number of pairs: bytes are carried as they are
    StoreCurve("W1", "GR", points);
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_DIGIT", "SEQ_NO = 3"), 1);
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_DIGIT"), 3);
    Execute({"INSERT INTO ZQ_DIGITAL_CURVE_DIGIT (UWI, CURVE_ID, SEQ_NO) VALUES ('W1', 'GR', 4)"});
    EXPECT_EQ(StoredPoints("W1", "GR"), Bytes(points));

    // A record over the same curve in update mode, with other points, rewrites its rows.
    CXYBinary other;
    MakePoints(other, 10, 1);
    rs_test::ScratchFile stream;
    {
        CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CString("[TABLE]") << CString("ZQ_DIGITAL_CURVE") << CString("DELETE") << CString("UPDATE")
           << static_cast<WORD>(1);
        CDigitalCurveSet record(nullptr);
        record.m_strServerKind = SERVER_JET;
        record.m_UWI = "W1";
        record.m_ID = "GR";
        record.m_DIGITS = other;
        record.Serialize(ar);
        ar.Close();
    }
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "W1"));
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE", "UWI = 'W1'"), 1);
    EXPECT_EQ(StoredPoints("W1", "GR"), Bytes(other));
}

// On SYBASE an inserted curve replaces the digit rows of its well and ID, whether the table held
// digit rows of the well before the section or only rows the section wrote itself: a curve given
// twice keeps the points of the second, a curve without points leaves none.
TEST_P(CurveSetsDatabase, InsertedCurvesReplaceTheirDigitRows)
{
    if (CString(ServerKind()) != SERVER_SYBASE)
        GTEST_SKIP() << "digit rows are the SYBASE storage";
    CreateCurveTables();
    Execute({"INSERT INTO ZQ_DIGITAL_CURVE_DIGIT (UWI, CURVE_ID, SEQ_NO) VALUES ('W1', 'OLD', 1)"});
    CXYBinary first, second, none;
    MakePoints(first, 9000, 0.5);
    MakePoints(second, 10, 2);
    struct Curve {
        const char* uwi;
        const char* id;
        const CXYBinary* points;
    };
    const Curve curves[] = {{"W1", "OLD", &none}, {"W2", "A", &first}, {"W2", "B", &none},
                            {"W2", "A", &second}, {"W2", "C", &first}, {"W2", "C", &none}};
    rs_test::ScratchFile stream;
    {
        CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CString("[TABLE]") << CString("ZQ_DIGITAL_CURVE") << CString("DELETE") << CString("INSERT")
           << static_cast<WORD>(std::size(curves));
        for (const Curve& curve : curves) {
            CDigitalCurveSet record(nullptr);
            record.m_strServerKind = SERVER_JET;
            record.m_UWI = curve.uwi;
            record.m_ID = curve.id;
            record.m_DIGITS = *curve.points;
            record.Serialize(ar);
        }
        ar.Close();
    }
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "W2"));
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_DIGIT", "UWI = 'W1'"), 0);
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_DIGIT", "UWI = 'W2' AND CURVE_ID = 'A'"), 1);
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_DIGIT", "UWI = 'W2' AND CURVE_ID <> 'A'"), 0);
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE", "UWI = 'W2'"), 5);
}

// On SYBASE the section's digit rows are read in one walk beside the curves; the section is byte
// for byte the one written with a query per curve, whatever the curves' order: two curve rows of
// one UWI and ID, a curve without ID (its points are the digit rows of the empty ID), an ID
// outside ASCII, a curve larger than the points the walk keeps, given twice, another well's
// curve of the same ID, and digit rows of the well without a curve (an ID of no curve, a NULL
// ID); and a filter choosing one curve of the well reads that curve's digit rows only (the
// others' fail when read). Digit rows in SQLite too (a server kind chosen for the connection).
TEST_P(CurveSetsDatabase, SectionDigitRowsReadInOneWalk)
{
    if (CString(ServerKind()) == SERVER_ORACLE)
        GTEST_SKIP() << "the SYBASE case runs on this database";
    CreateCurveTables();
    CXYBinary sp, gr, noID, accented, big, other, empty, orphan;
    MakePoints(sp, 5000, 0.3);
    MakePoints(gr, 2500, 0.5);
    MakePoints(noID, 100, 0.7);
    MakePoints(accented, 300, 0.9);
    MakePoints(big, 560000, 0.01);   // 8,960,000 bytes
    MakePoints(other, 50, 1.1);
    MakePoints(orphan, 70, 1.3);
    for (auto [uwi, id, points] : {std::tuple{"W1", "SP", &sp}, {"W1", "GR", &gr}, {"W1", "BIG", &big},
                                   {"W1", "AB", &empty}, {"W1", "", &noID}, {"W1", "G\xe9", &accented},
                                   {"W2", "GR", &other}, {"W1", "ZZ", &orphan}, {"W1", "YY", &orphan}})
        StoreCurve(uwi, id, *points, SERVER_SYBASE);
    Execute({"INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID) VALUES ('W1', 'GR')",
             "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID) VALUES ('W1', NULL)",
             "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID) VALUES ('W1', 'BIG')",
             "DELETE FROM ZQ_DIGITAL_CURVE WHERE ID IN ('ZZ', 'YY')",
             "UPDATE ZQ_DIGITAL_CURVE_DIGIT SET CURVE_ID = NULL WHERE CURVE_ID = 'YY'"});

    auto exportSection = [&](bool walk, const char* filter) {
        CDigitalCurveSet curves(&Db());
        curves.m_strServerKind = SERVER_SYBASE;
        curves.m_strFilter = filter;
        rs_test::ScratchFile stream;
        {
            CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            EXPECT_TRUE(walk ? curves.ExportTable(&ar, TRUE, nullptr)
                             : curves.CExtRecordset::ExportTable(&ar, TRUE, nullptr));
            ar.Close();
        }
        std::ifstream in(stream.Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string walked = exportSection(true, "UWI = 'W1'");
    EXPECT_GT(walked.size(), 2 * Bytes(big).size());
    EXPECT_TRUE(walked == exportSection(false, "UWI = 'W1'"));

    // The digit table becomes a view whose DIGITS fail for every curve but GR.
    const CString view = CString("CREATE VIEW ZQ_DIGITAL_CURVE_DIGIT AS SELECT UWI, CURVE_ID, SEQ_NO, "
                                 "CASE WHEN CURVE_ID = 'GR' THEN DIGITS ELSE ") +
                         (GetParam().kind == xfer_test::DatabaseKind::SQLite
                              ? "json(CURVE_ID)"
                              : "CAST(CAST(CAST(CURVE_ID AS INTEGER) AS TEXT) AS BYTEA)") +
                         " END AS DIGITS FROM DIGIT_ROWS";
    Execute({"ALTER TABLE ZQ_DIGITAL_CURVE_DIGIT RENAME TO DIGIT_ROWS", view});
    const std::string chosen = exportSection(true, "UWI = 'W1' AND ID IN ('GR')");
    EXPECT_GT(chosen.size(), 2 * Bytes(gr).size());
    EXPECT_TRUE(chosen == exportSection(false, "UWI = 'W1' AND ID IN ('GR')"));
}

// A digit row that cannot be written fails the section: no curve is left without its points.
TEST_P(CurveSetsDatabase, FailingDigitRowsLeaveNothingStored)
{
    if (CString(ServerKind()) != SERVER_SYBASE)
        GTEST_SKIP() << "digit rows are the SYBASE storage";
    CreateCurveTables();
    CXYBinary points;
    MakePoints(points, 5000, 0.3);
    StoreCurve("W1", "GR", points);
    StoreCurve("W1", "SP", points);
    CDigitalCurveSet curves(&Db());
    curves.m_strServerKind = ServerKind();
    curves.m_strFilter = "UWI = 'W1'";
    rs_test::ScratchFile stream;
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&curves, TRUE}}));
    Execute({"DELETE FROM ZQ_DIGITAL_CURVE", "DROP TABLE ZQ_DIGITAL_CURVE_DIGIT"});

    CFile file(stream.Path(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CString tag, table;
    ar >> tag >> table;
    CDigitalCurveSet target(&Db());
    target.m_strServerKind = ServerKind();
    target.m_strFileVersion = "2016.0.2.0";
    CString error;
    EXPECT_FALSE(target.ImportTable(&ar, nullptr, TRUE, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE"), 0);
}

// ORACLE: IDs are upper-cased and a second curve of one name in a section is renamed; curves and
// scales follow the well imported earlier; a scale without its curve is not stored.
TEST_P(CurveSetsDatabase, OracleNamesAndWells)
{
    if (CString(ServerKind()) != SERVER_ORACLE)
        GTEST_SKIP() << "ORACLE only";
    CreateCurveTables();
    rs_test::ScratchFile stream;
    {
        CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CString("[TABLE]") << CString("ZQ_DIGITAL_CURVE") << CString("DELETE") << CString("INSERT")
           << static_cast<WORD>(3);
        for (const char* id : {"gr", "GR", "GR"}) {
            CDigitalCurveSet record(nullptr);
            record.m_strServerKind = SERVER_JET;
            record.m_UWI = "W1  ";
            record.m_ID = id;
            MakePoints(record.m_DIGITS, 4, 1);
            record.Serialize(ar);
        }
        ar << CString("[TABLE]") << CString("ZQ_DIGITAL_CURVE_SCALE") << CString("DELETE") << CString("INSERT")
           << static_cast<WORD>(2);
        for (const char* id : {"none", "gr1"}) {
            CDigitalCurveScaleSet record(nullptr);
            record.m_UWI = "W1  ";
            record.m_CURVE_ID = id;
            record.m_TOP_DEPTH.m_strText = "1";
            record.m_BOTTOM_DEPTH.m_strText = "2";
            record.Serialize(ar);
        }
        ar.Close();
    }
    CFile file(stream.Path(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    for (int section = 0; section < 2; ++section) {
        CString tag, table;
        ar >> tag >> table;
        std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindTable(table)->Create(&Db()));
        set->m_strServerKind = ServerKind();
        set->m_strFileVersion = "2016.0.2.0";
        set->m_strWellUWI = "W1";
        CString error;
        EXPECT_TRUE(set->ImportTable(&ar, nullptr, TRUE, &error)) << error.GetString();
    }
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE", "UWI = 'W1' AND ID IN ('GR', 'GR1', 'GR12')"), 3);
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_SCALE"), 1);
    EXPECT_EQ(CountRows("ZQ_DIGITAL_CURVE_SCALE", "UWI = 'W1' AND CURVE_ID = 'GR1'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, CurveSetsDatabase, ::testing::ValuesIn(xfer_test::AllDatabaseCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
