// Export records follow from the columns a class states in DoFieldExchange: every class's record
// carries every column and reads it back as written, and the reading gates of older files (texts,
// values, kept members, operators, dates taken as read, a file order of its own) clear exactly
// the columns an older file lacks.
#include "db/ExtRecordset.h"
#include "recordsets/Catalog.h"

#include "platform/core/GlobalMemory.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using rs_test::DateField;
using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

const char kCurrentVersion[] = "2016.0.2.0";

// Columns a class binds but leaves out of its export record on purpose.
const std::map<std::string, std::set<std::string>> kNotInRecord = {
    {"ZQ_SIDEWALL_CORE_RUN", {"TEST_DATE"}},
};

// Columns whose value the reader gives by rule instead of taking it from the record: imported
// formation tops and annotations are renumbered; an imported link points at the home
// directory's copy.
const std::map<std::string, std::set<std::string>> kSetByReader = {
    {"ZQ_FORMATION", {"ID"}},
    {"ZQ_RTF_ANNOTATION", {"ID"}},
    {"ZQ_ANNOTATION", {"ID"}},
    {"ZQ_LINKS", {"LINK_PATH"}},
};

// Records that carry files report here, where there is no home directory and no drawing: the
// boxes each class shows when it writes and when it reads a record.
struct CarriedFileBoxes {
    int onStore;
    int onLoad;
};
const std::map<std::string, CarriedFileBoxes> kCarriedFileBoxes = {
    {"ZQ_LINKS", {0, 1}},                 // no home directory
    {"ZQ_WELL_SYMBOL_STAGING", {1, 1}},   // no drawing to export, none to write
};

void SetDistinct(const CRecordField& f, int i)
{
    switch (f.kind) {
    case CRecordField::text: {
        CString value;
        value.Format("v%d", i);
        *static_cast<CString*>(f.address) = value;
        break;
    }
    case CRecordField::decimal: {
        CString value;
        value.Format("%d.25", i);
        static_cast<CDecimalString*>(f.address)->m_strText = value;
        break;
    }
    case CRecordField::date:
        *static_cast<TIMESTAMP_STRUCT*>(f.address) = rs_test::DateFor(i);
        break;
    case CRecordField::longBinary: {
        auto& lb = *static_cast<CLongBinary*>(f.address);
        if (lb.m_hData)
            GlobalFree(lb.m_hData);
        lb.m_hData = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(i));
        auto* bytes = static_cast<unsigned char*>(GlobalLock(lb.m_hData));
        for (int b = 0; b < i; ++b)
            bytes[b] = static_cast<unsigned char>(i + b);
        GlobalUnlock(lb.m_hData);
        lb.m_dwDataLength = static_cast<SIZE_T>(i);
        break;
    }
    }
}

std::string ValueOf(const CRecordField& f)
{
    switch (f.kind) {
    case CRecordField::text: return static_cast<CString*>(f.address)->str();
    case CRecordField::decimal: return static_cast<CDecimalString*>(f.address)->m_strText.str();
    case CRecordField::date: return DateField(*static_cast<TIMESTAMP_STRUCT*>(f.address));
    case CRecordField::longBinary: {
        auto& lb = *static_cast<CLongBinary*>(f.address);
        if (!lb.m_hData)
            return "<none>";
        auto* bytes = static_cast<const char*>(GlobalLock(lb.m_hData));
        std::string value(bytes, lb.m_dwDataLength);
        GlobalUnlock(lb.m_hData);
        return value;
    }
    }
    return {};
}

// Every class with an export record writes a record with a distinct value in every column and
// reads it back, at the current version, into the same values; every bound column is in the
// record. A column left out of the record, written in another order than it is read, or read
// into the wrong member fails here.
TEST(RecordLayout, EveryClassCarriesEveryColumn)
{
    int classesWithRecords = 0;
    CScriptedUiDriver ui;
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        SCOPED_TRACE(entry->m_lpszClassName);
        std::unique_ptr<CExtRecordset> source(entry->Create(nullptr));
        source->m_strFileVersion = kCurrentVersion;
        const auto boxes = kCarriedFileBoxes.find(source->GetDefaultSQL().str());
        auto answerBoxes = [&](bool storing) {
            if (boxes != kCarriedFileBoxes.end())
                for (int n = storing ? boxes->second.onStore : boxes->second.onLoad; n > 0; --n)
                    ui.AnswerBox(IDOK);
        };
        const std::vector<CRecordField>& fields = source->GetRecordFields();
        for (size_t i = 0; i < fields.size(); ++i)
            SetDistinct(fields[i], static_cast<int>(i) + 1);
        answerBoxes(true);
        const std::string record = StoreRecord(*source);
        if (record.empty())
            continue;   // no export record
        ++classesWithRecords;

        std::set<std::string> inRecord;
        for (const CRecordField& f : fields)
            EXPECT_TRUE(inRecord.insert(f.name).second) << f.name << " twice in the record";
        auto omitted = kNotInRecord.find(source->GetDefaultSQL().str());
        for (const CColumnDescriptor& column : rs_test::Columns(*source)) {
            bool expected = omitted == kNotInRecord.end() || !omitted->second.count(column.name.str());
            EXPECT_EQ(inRecord.count(column.name.str()) == 1, expected) << column.name.GetString();
        }

        std::unique_ptr<CExtRecordset> target(entry->Create(nullptr));
        target->m_strFileVersion = kCurrentVersion;
        answerBoxes(false);
        EXPECT_EQ(LoadRecord(*target, record), 0u);
        const std::vector<CRecordField>& read = target->GetRecordFields();
        ASSERT_EQ(read.size(), fields.size());
        auto byRule = kSetByReader.find(source->GetDefaultSQL().str());
        for (size_t i = 0; i < fields.size(); ++i) {
            if (byRule != kSetByReader.end() && byRule->second.count(fields[i].name)) {
                SetDistinct(read[i], static_cast<int>(i) + 1);   // the record's value, for the store below
                continue;
            }
            EXPECT_EQ(ValueOf(read[i]), ValueOf(fields[i])) << fields[i].name;
        }
        answerBoxes(true);
        EXPECT_EQ(StoreRecord(*target), record);
    }
    EXPECT_STREQ(ui.Unused(), "");
    EXPECT_GT(classesWithRecords, 0);
}

// A class with every kind of gate: a default text, a value formatted with the column's
// decimals, a member kept as it was, an operator other than ">=", gates that are not in
// increasing order, a date taken as read, and a file order of its own (F after G; H not in
// the record).
class CGateSampleSet : public CExtRecordset {
public:
    CGateSampleSet() : CExtRecordset(nullptr) { InitColumns(); }
    CString GetDefaultSQL() override { return "ZQ_GATE_SAMPLE"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_ExtText(pFX, "UWI", m_UWI);
        RFX_ExtDate(pFX, "SPUD_DATE", m_SPUD_DATE);
        RFX_AsRead(pFX);
        RFX_ExtDate(pFX, "RAW_DATE", m_RAW_DATE);
        RFX_Since(pFX, "3.3", "Y");
        RFX_ExtText(pFX, "A", m_A);
        RFX_Since(pFX, "5.0", CAbsent::Value(0));
        RFX_ExtDecimal(pFX, "B", m_B, 2);
        RFX_Gate(pFX, "8.0.0.0", ">", CAbsent::Keep());
        RFX_ExtText(pFX, "C", m_C);
        RFX_Since(pFX, "10.0.0.6");
        RFX_ExtText(pFX, "F", m_F);
        RFX_Since(pFX, "10.0.0.4");
        RFX_ExtText(pFX, "G", m_G);
        RFX_Always(pFX);
        RFX_ExtText(pFX, "H", m_H);
    }
    void Serialize(CArchive& ar) override { SerializeRecord(ar); }
    const char* GetRecordOrder() const override { return "G F -H"; }

    CString m_UWI, m_A, m_C, m_F, m_G, m_H;
    CDecimalString m_B;
    TIMESTAMP_STRUCT m_SPUD_DATE{}, m_RAW_DATE{};
};

TEST(RecordLayout, InitialRecordIsNullWithDecimals)
{
    CGateSampleSet set;
    EXPECT_EQ(set.m_nFields, 9u);
    EXPECT_EQ(set.m_B.m_nDecimals, 2);
    EXPECT_TRUE(set.m_UWI.IsEmpty());
    EXPECT_EQ(set.m_SPUD_DATE.year, 0);
}

TEST(RecordLayout, FileOrderOfItsOwn)
{
    CGateSampleSet set;
    set.m_UWI = "W1";
    set.m_A = "a";
    set.m_B.m_strText = "1.5";
    set.m_C = "c";
    set.m_F = "f";
    set.m_G = "g";
    set.m_H = "h";
    set.m_SPUD_DATE = rs_test::DateFor(1);
    set.m_RAW_DATE = rs_test::DateFor(2);
    EXPECT_EQ(StoreRecord(set), TextField("W1") + DateField(rs_test::DateFor(1)) + DateField(rs_test::DateFor(2))
                                    + TextField("a") + TextField("1.5") + TextField("c") + TextField("g")
                                    + TextField("f"));
}

// Hand-made records of older versions: each carries only its fields; the others get their
// absent value, also where the set held a value before.
TEST(RecordLayout, OlderFilesGetAbsentValues)
{
    const TIMESTAMP_STRUCT bad{1850, 1, 1, 0, 0, 0, 0};
    struct Case {
        const char* version;
        std::string record;
        const char* a;
        const char* b;
        const char* c;
        const char* f;
        const char* g;
    };
    const std::string head = TextField("W1") + DateField(bad) + DateField(bad);
    const Case cases[] = {
        {"3.2", head, "Y", "0.00", "kept", "", ""},
        {"4.0", head + TextField("a"), "a", "0.00", "kept", "", ""},
        {"8.0.0.0", head + TextField("a") + TextField("2.5"), "a", "2.5", "kept", "", ""},
        {"10.0.0.4", head + TextField("a") + TextField("2.5") + TextField("c") + TextField("g"), "a", "2.5", "c",
         "", "g"},
        {"10.0.0.6", head + TextField("a") + TextField("2.5") + TextField("c") + TextField("g") + TextField("f"),
         "a", "2.5", "c", "f", "g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CGateSampleSet set;
        set.m_A = set.m_C = set.m_F = set.m_G = "kept";
        set.m_B.m_strText = "9";
        set.m_strFileVersion = c.version;
        EXPECT_EQ(LoadRecord(set, c.record + TextField("next")), TextField("next").size());
        EXPECT_STREQ(set.m_A, c.a);
        EXPECT_STREQ(set.m_B.m_strText, c.b);
        EXPECT_STREQ(set.m_C, c.c);
        EXPECT_STREQ(set.m_F, c.f);
        EXPECT_STREQ(set.m_G, c.g);
        EXPECT_EQ(set.m_SPUD_DATE.year, 0);      // out of range: repaired, and so NULL
        EXPECT_EQ(set.m_RAW_DATE.year, 1850);    // taken as read
    }
}

// A text longer than its column is cut to the column's maximum as it is read.
TEST(RecordLayout, TextsAreCutToTheirColumn)
{
    CGateSampleSet set;
    set.m_strFileVersion = kCurrentVersion;
    const std::string longText(300, 'x');
    LoadRecord(set, TextField(longText) + DateField({}) + DateField({}) + TextField("a") + TextField("1")
                        + TextField("c") + TextField("g") + TextField("f"));
    EXPECT_EQ(set.m_UWI.GetLength(), 255);
}

} // namespace
