// Annotations: the record layouts of older files (1.8, below 1.92, below 6.0.0.0, below 9.0.0.4,
// and the older table's 31 columns in any version), the trims and TEXT_Y repair, key filters,
// and on both databases the renumbering per well and group (after the table's highest ID, in
// insert and update sections, across consecutive sections of one table) and older-table sections
// stored as rich-text annotations.
#include "recordsets/AnnotationSets.h"

#include "tests/recordsets/WellTablesRoundTrip.h"

#include "platform/ui/ScriptedUiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

// The first `count` columns of the set in binding order without those in `absent`, each its
// distinct value unless `fields` gives the text.
std::string AnnotationRecord(CRecordset& set, size_t count, const std::set<std::string>& absent = {},
                             const std::map<std::string, std::string>& fields = {})
{
    std::string bytes;
    std::vector<CColumnDescriptor> columns = rs_test::Columns(set);
    for (size_t i = 0; i < count && i < columns.size(); ++i) {
        const std::string name = columns[i].name.str();
        if (absent.count(name))
            continue;
        auto given = fields.find(name);
        bytes += TextField(given != fields.end() ? given->second : rs_test::ValueFor(columns[i], static_cast<int>(i) + 1));
    }
    return bytes;
}

TEST(AnnotationSets, LayoutsOfOlderFiles)
{
    struct Case {
        const char* version;
        size_t columns;       // columns in the record, counted in binding order
        bool noExtent;        // TEXT_RIGHT and TEXT_BOTTOM not in the record
        const char* alignment;
        const char* right;    // TEXT_RIGHT after reading
        const char* style;
        const char* thickness;
        const char* tailEnd;
    };
    const Case cases[] = {
        {"1.8", 30, true, "center", "0.0000", "", "1", "y"},
        {"1.8", 30, true, "left", "-1.0000", "", "1", "y"},
        {"1.80", 30, true, "center", "0.0000", "", "1", "y"},   // the literal counts as 1.80
        {"1.9", 30, false, "Left", "-1.0000", "", "1", "y"},
        // No version: no gate holds, so the extent is read and the later columns are not.
        {"", 30, false, "left", "7.5", "", "1", "y"},
        {"1.9", 30, false, "right", "7.5", "", "1", "y"},
        {"1.92", 30, false, "left", "7.5", "", "1", "y"},
        {"6.0.0.0", 31, false, "left", "7.5", "f31", "1", "y"},
        {"9.0.0.3", 31, false, "left", "7.5", "f31", "1", "y"},
        {"9.0.0.4", 34, false, "left", "7.5", "f31", "32.5", "f34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.alignment);
        CRTFAnnotationSet set(nullptr);
        set.m_strFileVersion = c.version;
        set.m_LINE_STYLE = "stale";
        std::set<std::string> absent;
        if (c.noExtent)
            absent = {"TEXT_RIGHT", "TEXT_BOTTOM"};
        const std::string next = TextField("next");
        const std::string record = AnnotationRecord(set, c.columns, absent, {{"TEXT_ALIGNMENT", c.alignment}});
        EXPECT_EQ(LoadRecord(set, record + next), next.size());
        EXPECT_STREQ(set.m_TEXT_DISPLAY, "f9");
        EXPECT_STREQ(set.m_TEXT_RIGHT.m_strText, c.right);
        EXPECT_STREQ(set.m_TEXT_BOTTOM.m_strText, c.noExtent || CString(c.right) == "-1.0000" ? c.right : "8.5");
        EXPECT_STREQ(set.m_DISPLAY_SCALE.m_strText, "30.5");
        EXPECT_STREQ(set.m_LINE_STYLE, c.style);
        EXPECT_STREQ(set.m_LINE_THICKNESS.m_strText, c.thickness);
        EXPECT_STREQ(set.m_LINE_TAIL_END, c.tailEnd);
        EXPECT_STREQ(set.m_ID.m_strText, "1");   // renumbered; no database: 1
    }

    // The older table's reader: two decimals, no line thickness or ends.
    CAnnotationSet older(nullptr);
    older.m_strFileVersion = "1.8";
    const std::string next = TextField("next");
    EXPECT_EQ(LoadRecord(older, AnnotationRecord(older, 30, {"TEXT_RIGHT", "TEXT_BOTTOM"}, {{"TEXT_ALIGNMENT", "L"}}) + next),
              next.size());
    EXPECT_STREQ(older.m_TEXT_RIGHT.m_strText, "-1.00");
    older.m_strFileVersion = "2016.0.2.0";
    EXPECT_EQ(LoadRecord(older, AnnotationRecord(older, 31) + next), next.size());
    EXPECT_STREQ(older.m_LINE_STYLE, "f31");
}

// A ZQ_ANNOTATION section read into the rich-text table: 31 columns in every version.
TEST(AnnotationSets, OlderTableRecordsInAnyVersion)
{
    std::unique_ptr<CExtRecordset> set(CreateAnnotationImportSet("ZQ_ANNOTATION", nullptr));
    ASSERT_NE(dynamic_cast<CRTFAnnotationSet*>(set.get()), nullptr);
    auto& rtf = static_cast<CRTFAnnotationSet&>(*set);
    rtf.m_strFileVersion = "2016.0.2.0";
    const std::string next = TextField("next");
    EXPECT_EQ(LoadRecord(rtf, AnnotationRecord(rtf, 31) + next), next.size());
    EXPECT_STREQ(rtf.m_LINE_STYLE, "f31");
    EXPECT_STREQ(rtf.m_LINE_THICKNESS.m_strText, "1");
    EXPECT_STREQ(rtf.m_LINE_HEAD_END, "y");
    EXPECT_STREQ(rtf.m_LINE_TAIL_END, "y");

    std::unique_ptr<CExtRecordset> current(CreateAnnotationImportSet("ZQ_RTF_ANNOTATION", nullptr));
    ASSERT_NE(dynamic_cast<CRTFAnnotationSet*>(current.get()), nullptr);
    EXPECT_FALSE(static_cast<CRTFAnnotationSet&>(*current).m_bOlderTableRecords);
    std::unique_ptr<CExtRecordset> other(CreateAnnotationImportSet("ZQ_MUD_TYPE", nullptr));
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->GetDefaultSQL(), "ZQ_MUD_TYPE");
    EXPECT_EQ(CreateAnnotationImportSet("ZQ_NO_SUCH_TABLE", nullptr), nullptr);
}

TEST(AnnotationSets, TrimsAndTextY)
{
    CRTFAnnotationSet rtf(nullptr);
    rtf.m_UWI = "W";
    rtf.m_GROUP_ID = " G ";
    const std::string stored = StoreRecord(rtf);
    EXPECT_EQ(stored.substr(0, 4), TextField("W") + TextField("G"));
    EXPECT_STREQ(rtf.m_GROUP_ID, "G");

    struct Case {
        const char* textY;
        const char* after;
    };
    for (const Case& c : {Case{"-", "0.00"}, Case{".", "0.00"}, Case{"5", "5"}, Case{"", ""}, Case{"-5", "-5"}}) {
        SCOPED_TRACE(c.textY);
        CRTFAnnotationSet set(nullptr);
        set.m_strFileVersion = "9.0.0.4";
        LoadRecord(set, AnnotationRecord(set, 34, {}, {{"UWI", "W  "}, {"GROUP_ID", " G "}, {"TEXT_Y", c.textY}}));
        EXPECT_STREQ(set.m_TEXT_Y.m_strText, c.after);
        EXPECT_STREQ(set.m_UWI, "W");
        EXPECT_STREQ(set.m_GROUP_ID, "G");
    }
    CAnnotationSet older(nullptr);
    older.m_strFileVersion = "9.0.0.4";
    LoadRecord(older, AnnotationRecord(older, 31, {}, {{"UWI", "W  "}, {"GROUP_ID", " G "}}));
    EXPECT_STREQ(older.m_GROUP_ID, " G ");
    EXPECT_STREQ(older.m_UWI, "W");
}

TEST(AnnotationSets, KeyFiltersAndImportMethod)
{
    CRTFAnnotationSet rtf(nullptr);
    rtf.m_UWI = "W";
    rtf.m_GROUP_ID = "lith'text";
    rtf.BuildKeyFilter();
    EXPECT_TRUE(rtf.m_strKeyFilter.IsEmpty());   // no ID
    rtf.m_ID.m_strText = "8";
    rtf.BuildKeyFilter();
    EXPECT_STREQ(rtf.m_strKeyFilter, "UWI = 'W' AND GROUP_ID = 'lith''text' AND ID = '8'");
    EXPECT_EQ(rtf.GetImportMethod(), 2);
    rtf.m_nImportMethod = 3;
    EXPECT_EQ(rtf.GetImportMethod(), 3);

    CCommentSet comment(nullptr);
    comment.BuildKeyFilter();
    EXPECT_STREQ(comment.m_strKeyFilter, "REF_ID = '' AND CATEGORY = '' AND OBJ_TYPE =''");
    comment.m_REF_ID = "r";
    comment.m_CATEGORY = "c";
    comment.m_OBJ_TYPE = "o";
    comment.BuildKeyFilter();
    EXPECT_STREQ(comment.m_strKeyFilter, "REF_ID = 'r' AND CATEGORY = 'c' AND OBJ_TYPE ='o'");
}

class AnnotationSetsDatabase : public xfer_test::DatabaseTest {
protected:
    void SetUp() override
    {
        xfer_test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        CRTFAnnotationSet rtf(&Db());
        rs_test::CreateTable(Db(), rtf);
    }

    // A current annotation record of well, group and the file's ID, with its text.
    static std::string Record(const char* uwi, const char* group, const char* id, const char* text)
    {
        CRTFAnnotationSet set(nullptr);
        set.m_UWI = uwi;
        set.m_GROUP_ID = group;
        set.m_ID.m_strText = id;
        set.m_TEXT_DESC = text;
        set.m_TEXT_Y.m_strText = "100";
        return StoreRecord(set);
    }

    // Sections of ZQ_RTF_ANNOTATION in the stream: a delete statement, a mode and records each.
    struct Section {
        const char* statement;
        const char* mode;
        std::vector<std::string> records;
        const char* table = "ZQ_RTF_ANNOTATION";
    };
    // Writes the sections and reads them as the import does, each into a set of its own.
    bool Import(const std::vector<Section>& sections, const char* version)
    {
        rs_test::ScratchFile stream;
        {
            CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            for (const Section& s : sections) {
                ar << CString("[TABLE]") << CString(s.table) << CString(s.statement) << CString(s.mode)
                   << static_cast<WORD>(s.records.size());
                for (const std::string& record : s.records)
                    ar.Write(record.data(), static_cast<UINT>(record.size()));
            }
            ar.Close();
        }
        return ImportStream(stream.Path(), version);
    }
    bool ImportStream(const char* path, const char* version, const char* uwi = "W")
    {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        for (;;) {
            ar.Flush();
            if (file.GetPosition() >= file.GetLength())
                return true;
            CString tag, table;
            ar >> tag >> table;
            std::unique_ptr<CExtRecordset> set(CreateAnnotationImportSet(table, &Db()));
            if (!set) {
                ADD_FAILURE() << "no class for the section " << tag.GetString() << " " << table.GetString();
                return false;
            }
            set->m_strServerKind = ServerKind();
            set->m_strFileVersion = version;
            set->m_strUWI = uwi;
            CString error;
            if (!set->ImportTable(&ar, nullptr, TRUE, &error)) {
                ADD_FAILURE() << error.GetString();
                return false;
            }
        }
    }
    long Count(const char* condition) { return CountRows("ZQ_RTF_ANNOTATION", condition); }
};

// Per well and group, after the table's highest ID, in file order; the IDs of the file are
// discarded; a well with trailing blanks is the same well.
TEST_P(AnnotationSetsDatabase, InsertSectionRenumbersPerWellAndGroup)
{
    Execute({"INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID, TEXT_DESC) VALUES ('W', 'G', 7, 'kept')",
             "INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID, TEXT_DESC) VALUES ('V', 'H', 40, 'other well')"});
    ASSERT_TRUE(Import({{"DELETE", "INSERT",
                         {Record("W", "G", "100", "a"), Record("W  ", "G", "5", "b"), Record("W", "H", "3", "c"),
                          Record("W", "G", "1", "d")}}},
                       "2016.0.2.0"));
    EXPECT_EQ(Count("UWI = 'W' AND GROUP_ID = 'G' AND ID = 8 AND TEXT_DESC = 'a'"), 1);
    EXPECT_EQ(Count("UWI = 'W' AND GROUP_ID = 'G' AND ID = 9 AND TEXT_DESC = 'b'"), 1);
    EXPECT_EQ(Count("UWI = 'W' AND GROUP_ID = 'H' AND ID = 1 AND TEXT_DESC = 'c'"), 1);
    EXPECT_EQ(Count("UWI = 'W' AND GROUP_ID = 'G' AND ID = 10 AND TEXT_DESC = 'd'"), 1);
    EXPECT_EQ(Count(""), 6);
}

// The first ID of a group is the database's answer whether the table holds rows of its well or
// not: wells interleaved, a group differing only in case, one beyond ASCII, and a second section
// of the table going on from the rows the first stored.
TEST_P(AnnotationSetsDatabase, FirstIDsOfWellsTheTableHoldsAndLacks)
{
    Execute({"INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID, TEXT_DESC) VALUES ('V', 'G', 7, 'kept')"});
    ASSERT_TRUE(Import({{"DELETE", "INSERT",
                         {Record("W", "G", "50", "a"), Record("V", "G", "50", "b"), Record("W", "G", "50", "c"),
                          Record("W", "g", "50", "d"), Record("W", "\xC9", "50", "e"), Record("W", "H", "50", "f"),
                          Record("V", "K", "50", "g")}},
                        {"DELETE", "INSERT", {Record("W", "G", "50", "h"), Record("W", "J", "50", "i")}}},
                       "2016.0.2.0"));
    const std::pair<const char*, int> expected[] = {{"a", 1}, {"b", 8}, {"c", 2}, {"d", 1}, {"e", 1},
                                                    {"f", 1}, {"g", 1}, {"h", 3}, {"i", 1}};
    for (const auto& [text, id] : expected) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Count((std::string("TEXT_DESC = '") + text + "' AND ID = " + std::to_string(id)).c_str()), 1);
    }
    EXPECT_EQ(Count(""), 10);
}

// Both reads of an update-section record renumber: every record is added, with every second
// number.
TEST_P(AnnotationSetsDatabase, UpdateSectionAddsWithEverySecondNumber)
{
    ASSERT_TRUE(Import({{"DELETE", "UPDATE", {Record("W", "G", "1", "a"), Record("W", "G", "2", "b")}}}, "2016.0.2.0"));
    EXPECT_EQ(Count("ID = 2 AND TEXT_DESC = 'a'"), 1);
    EXPECT_EQ(Count("ID = 4 AND TEXT_DESC = 'b'"), 1);
    EXPECT_EQ(Count(""), 2);
}

// A table written as consecutive sections (the later ones without a statement): each section's
// set starts afresh and asks the table, so the numbers go on where the earlier section ended.
TEST_P(AnnotationSetsDatabase, NumberingContinuesAcrossSectionsOfOneTable)
{
    Execute({"INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID) VALUES ('W', 'G', 3)"});
    ASSERT_TRUE(Import({{"DELETE FROM ZQ_RTF_ANNOTATION WHERE UWI = 'W' AND GROUP_ID <> 'lithtext' ", "INSERT",
                         {Record("W", "G", "1", "a"), Record("W", "G", "2", "b")}},
                        {"DELETE", "INSERT", {Record("W", "G", "1", "c"), Record("W", "G", "2", "d")}}},
                       "2016.0.2.0"));
    EXPECT_EQ(Count("ID = 1 AND TEXT_DESC = 'a'"), 1);
    EXPECT_EQ(Count("ID = 2 AND TEXT_DESC = 'b'"), 1);
    EXPECT_EQ(Count("ID = 3 AND TEXT_DESC = 'c'"), 1);
    EXPECT_EQ(Count("ID = 4 AND TEXT_DESC = 'd'"), 1);
    EXPECT_EQ(Count(""), 4);   // the stored row 3 was deleted by the first section's statement
}

// Sections of the older table in files before 9.0: the statement on ZQ_ANNOTATION is redirected
// to ZQ_RTF_ANNOTATION, the rows are stored there, renumbered, with the layout of their version;
// the section after them is read in step.
TEST_P(AnnotationSetsDatabase, OlderTableSectionsOfOlderFiles)
{
    struct Case {
        const char* version;
        size_t columns;
        bool noExtent;
        const char* rightCondition;
        const char* styleCondition;
    };
    const Case cases[] = {
        {"1.8", 30, true, "TEXT_RIGHT = -1 AND TEXT_BOTTOM = -1", "LINE_STYLE IS NULL"},
        {"1.92", 30, false, "TEXT_RIGHT = 7.5 AND TEXT_BOTTOM = 8.5", "LINE_STYLE IS NULL"},
        {"8.0.0.0", 31, false, "TEXT_RIGHT = 7.5 AND TEXT_BOTTOM = 8.5", "LINE_STYLE = 'f31'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Execute({"DELETE FROM ZQ_RTF_ANNOTATION",
                 "INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID, TEXT_DESC) VALUES ('W', 'G', 5, 'old')",
                 "INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID, TEXT_DESC) VALUES ('V', 'G', 1, 'other well')"});
        CAnnotationSet older(nullptr);
        std::set<std::string> absent;
        if (c.noExtent)
            absent = {"TEXT_RIGHT", "TEXT_BOTTOM"};
        const std::map<std::string, std::string> fields = {{"UWI", "W"}, {"GROUP_ID", "G"}, {"TEXT_ALIGNMENT", "left"}};
        const std::string record = AnnotationRecord(older, c.columns, absent, fields);
        Section section{"DELETE FROM ZQ_ANNOTATION WHERE UWI = 'W'", "INSERT", {record, record}};
        section.table = "ZQ_ANNOTATION";
        // A section of the rich-text table in the same file, in the same layout.
        CRTFAnnotationSet rtf(nullptr);
        const std::string after =
            AnnotationRecord(rtf, c.columns, absent, {{"UWI", "W"}, {"GROUP_ID", "H"}, {"TEXT_DESC", "after"}});
        ASSERT_TRUE(Import({section, {"DELETE", "INSERT", {after}}}, c.version));
        EXPECT_EQ(Count("TEXT_DESC = 'old'"), 0);
        EXPECT_EQ(Count("TEXT_DESC = 'other well'"), 1);
        const CString stored = CString("UWI = 'W' AND GROUP_ID = 'G' AND TEXT_DESC = 'f4' AND TEXT_DISPLAY = 'f9' AND ") +
                               c.rightCondition + " AND " + c.styleCondition +
                               " AND LINE_THICKNESS = 1 AND LINE_HEAD_END = 'y' AND LINE_TAIL_END = 'y'";
        EXPECT_EQ(Count(stored + " AND ID = 1"), 1);
        EXPECT_EQ(Count(stored + " AND ID = 2"), 1);
        EXPECT_EQ(Count("GROUP_ID = 'H' AND TEXT_DESC = 'after'"), 1);
    }
}

// This system's own writer puts a ZQ_ANNOTATION section (31 columns, its statement on
// ZQ_RTF_ANNOTATION) into a current file when it exports the older table; read back, its rows
// land in ZQ_RTF_ANNOTATION whole and the next section is read in step.
TEST_P(AnnotationSetsDatabase, OlderTableSectionOfACurrentFile)
{
    CAnnotationSet older(&Db());
    CRTFAnnotationSet rtf(&Db());
    rs_test::CreateTable(Db(), older);
    Execute({"INSERT INTO ZQ_ANNOTATION (UWI, GROUP_ID, ID, TEXT_DESC, TEXT_RIGHT, LINE_STYLE) "
             "VALUES ('W', 'G', 9, 'from the older table', 7.5, 'dash')",
             "INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID, TEXT_DESC, LINE_THICKNESS, LINE_HEAD_END) "
             "VALUES ('X', 'G', 4, 'x row', 3, 'n')"});
    older.m_strFilter = "UWI = 'W'";
    rtf.m_strFilter = "UWI = 'X'";
    // A file of each well: a file deletes rows of its own well only.
    rs_test::ScratchFile olderStream, rtfStream;
    ASSERT_TRUE(rs_test::ExportSections(olderStream.Path(), {{&older, TRUE}}));
    ASSERT_TRUE(rs_test::ExportSections(rtfStream.Path(), {{&rtf, TRUE}}));
    Execute({"DELETE FROM ZQ_RTF_ANNOTATION"});

    ASSERT_TRUE(ImportStream(olderStream.Path(), "2016.0.2.0"));
    ASSERT_TRUE(ImportStream(rtfStream.Path(), "2016.0.2.0", "X"));
    EXPECT_EQ(Count("UWI = 'W' AND GROUP_ID = 'G' AND ID = 1 AND TEXT_DESC = 'from the older table' AND "
                    "TEXT_RIGHT = 7.5 AND LINE_STYLE = 'dash' AND LINE_THICKNESS = 1 AND LINE_HEAD_END = 'y'"),
              1);
    EXPECT_EQ(Count("UWI = 'X' AND ID = 1 AND TEXT_DESC = 'x row' AND LINE_THICKNESS = 3 AND LINE_HEAD_END = 'n'"), 1);
    EXPECT_EQ(Count(""), 2);
}

// Exported annotations come back whole, numbered anew.
TEST_P(AnnotationSetsDatabase, RoundTrip)
{
    CRTFAnnotationSet rtf(&Db());
    rs_test::InsertDistinctRow(Db(), rtf);
    CString condition;
    int i = 0;
    for (const CColumnDescriptor& column : rs_test::Columns(rtf)) {
        ++i;
        if (column.name == "ID")
            continue;
        condition += (condition.IsEmpty() ? "" : " AND ") + rs_test::ColumnName(Db(), column) + " = " +
                     rs_test::SqlLiteral(column, i);
    }
    rtf.m_strFilter = "UWI = 'f1'";
    rs_test::ScratchFile stream;
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&rtf, TRUE}}));
    ASSERT_TRUE(ImportStream(stream.Path(), "2016.0.2.0", "f1"));
    EXPECT_EQ(Count(condition + " AND ID = 1"), 1);
    EXPECT_EQ(Count(""), 1);
}

// A failing MAX(ID) query is shown; the record keeps the file's ID and the next one of its well
// and group counts on from it.
TEST_P(AnnotationSetsDatabase, FailingQueryKeepsTheFileID)
{
    CScriptedUiDriver ui;
    CRTFAnnotationSet set(&Db());
    set.m_strFileVersion = "2016.0.2.0";
    Execute({"DROP TABLE ZQ_RTF_ANNOTATION"});
    ui.AnswerBox(IDOK);
    LoadRecord(set, Record("W", "G", "41", "a"));
    EXPECT_STREQ(set.m_ID.m_strText, "41");
    LoadRecord(set, Record("W", "G", "7", "b"));
    EXPECT_STREQ(set.m_ID.m_strText, "42");
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].caption, "");
    EXPECT_EQ(ui.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
}

INSTANTIATE_TEST_SUITE_P(Databases, AnnotationSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
