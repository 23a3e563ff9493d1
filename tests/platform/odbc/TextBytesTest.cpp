// Every byte of a text but NUL kept on every database: stored through bound parameters (one row
// and batched), literals and look-ups, read back through walks of every kind (bound columns, long
// texts, texts longer than a piece, rows read ahead), on SQLite, a UTF-8 PostgreSQL database and a
// SQL_ASCII one.
#include "SampleSets.h"

#include "platform/core/Codepage.h"
#include "platform/odbc/SqlText.h"
#include "platform/odbc/TextException.h"

#include <functional>
#include <string>
#include <vector>

using namespace xfer_test;

namespace {

class TextBytesTest : public DatabaseTest {};

// XT_SAMPLE's SEQ and REMARK, the remark bound longer than a text is read at once (it is read in
// pieces).
class CLongRemarkSet : public CRecordset {
public:
    explicit CLongRemarkSet(CDatabase* db) : CRecordset(db) { m_nFields = 2; }
    CString GetDefaultSQL() override { return "XT_SAMPLE"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Long(pFX, "SEQ", m_seq);
        RFX_Text(pFX, "REMARK", m_remark, 1000000, SQL_LONGVARCHAR);
    }
    LONG m_seq = 0;
    CString m_remark;
};

struct TextCase {
    const char* what;
    std::string text;
};

std::vector<TextCase> TextCases()
{
    std::string all;   // every byte from 0x01 to 0xFF
    for (int c = 1; c <= 0xFF; ++c)
        all += static_cast<char>(c);
    return {{"ASCII", "plain text"},   {"0x81", "x\x81y"},       {"0x8D", "\x8D"},
            {"0x8F", "a\x8F"},         {"0x90", "\x90z"},        {"0x9D", "m\x9Dn\x9D"},
            {"0x80", "\x80 euro"},     {"0xFF", "\xFF"},         {"C3 81", "\xC3\x81 read as two"},
            {"all bytes", all}};
}

// Each text as NAME and REMARK of XT_SAMPLE: SEQ i sent alone, SEQ 100 + i in a batch.
void StoreAloneAndInABatch(CDatabase& db, const std::vector<std::string>& texts)
{
    CSampleSet set(&db);
    set.m_strFilter = "1 = 2";
    ASSERT_TRUE(set.Open());
    for (int batch = 0; batch < 2; ++batch) {
        ASSERT_TRUE(db.BeginTrans());
        set.SetInsertBatch(batch == 1);
        for (size_t i = 0; i < texts.size(); ++i) {
            set.AddNew();
            set.m_seq = 100 * batch + static_cast<LONG>(i);
            set.m_name = texts[i].c_str();
            set.m_remark = texts[i].c_str();
            ASSERT_TRUE(set.Update()) << ::testing::PrintToString(texts[i]);
        }
        set.SetInsertBatch(FALSE);
        ASSERT_TRUE(db.CommitTrans());
    }
}

TEST_P(TextBytesTest, EveryByteButNulIsStoredAndReadBackAsItIs)
{
    Execute({SampleTableDDL(Kind())});
    const std::vector<TextCase> cases = TextCases();
    const int n = static_cast<int>(cases.size());
    {
        // SEQ i: one row sent alone; SEQ 100 + i: the same in a batch; SEQ 200 + i: a literal.
        std::vector<std::string> texts;
        for (const TextCase& c : cases)
            texts.push_back(c.text);
        StoreAloneAndInABatch(Db(), texts);
        for (int i = 0; i < n; ++i) {
            const CString quoted = AfxSqlQuoteText(cases[i].text.c_str());
            Db().ExecuteSQL("INSERT INTO XT_SAMPLE (SEQ, NAME, REMARK) VALUES (" + CString(std::to_string(200 + i).c_str()) +
                            ", " + quoted + ", " + quoted + ")");
        }
    }
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string& text = cases[i].text;
        EXPECT_EQ(Db().FindByteStoredOtherwise(text), std::string_view::npos);
        // Compared on the server as the very text: a key's look-up finds its three rows.
        const CString quoted = AfxSqlQuoteText(text.c_str());
        EXPECT_EQ(CountRows("XT_SAMPLE", ("NAME = " + quoted + " AND REMARK = " + quoted).GetString()), 3);
        CSampleSet set(&Db());
        set.m_strFilter = "NAME = " + quoted;
        set.m_strSort = "SEQ";
        ASSERT_TRUE(set.Open());
        for (int seq : {i, 100 + i, 200 + i}) {
            ASSERT_FALSE(set.IsEOF());
            EXPECT_EQ(set.m_seq, seq);
            EXPECT_EQ(set.m_name.str(), text);
            EXPECT_EQ(set.m_remark.str(), text);
            set.MoveNext();
        }
        EXPECT_TRUE(set.IsEOF());
    }
    // A UTF-8 database holds each undefined byte as the control character of its number.
    if (Db().GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL && Db().GetDialect().TextIsUtf8()) {
        EXPECT_EQ(CountRows("XT_SAMPLE", "NAME = 'x' || chr(129) || 'y'"), 3);
    }
    // A walk reading ahead, read-only (on PostgreSQL each row read as the row value's text),
    // gives the same bytes.
    CShortSet ahead(&Db());
    ahead.m_strSort = "SEQ";
    ahead.SetReadAhead(TRUE);
    ASSERT_TRUE(ahead.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
    int rows = 0;
    for (; !ahead.IsEOF(); ahead.MoveNext(), ++rows)
        EXPECT_EQ(ahead.m_name.str(), cases[ahead.m_seq % 100].text) << ahead.m_seq;
    EXPECT_EQ(rows, 3 * n);
    // Every byte in a text of several of the pieces a long text is read in (64 KiB), stored through a
    // bound parameter and as a literal: read back whole, bound and as a literal.
    {
        std::string longText;
        while (longText.size() < 200000)
            longText += cases.back().text;
        CLongRemarkSet set(&Db());
        set.m_strFilter = "1 = 2";
        ASSERT_TRUE(set.Open());
        set.AddNew();
        set.m_seq = 300;
        set.m_remark = longText.c_str();
        ASSERT_TRUE(set.Update());
        Db().ExecuteSQL("INSERT INTO XT_SAMPLE (SEQ, REMARK) VALUES (301, " + AfxSqlQuoteText(longText.c_str()) + ")");
        CLongRemarkSet read(&Db());
        read.m_strFilter = "SEQ >= 300";
        read.m_strSort = "SEQ";
        ASSERT_TRUE(read.Open());
        for (int seq : {300, 301}) {
            ASSERT_FALSE(read.IsEOF());
            EXPECT_EQ(read.m_seq, seq);
            EXPECT_EQ(read.m_remark.GetLength(), static_cast<int>(longText.size())) << seq;
            EXPECT_TRUE(read.m_remark.str() == longText) << seq;
            read.MoveNext();
        }
        EXPECT_TRUE(read.IsEOF());
    }
    // A NUL is refused before it reaches any server.
    EXPECT_EQ(Db().FindByteStoredOtherwise(std::string("W\0", 2)), 1u);
}

INSTANTIATE_TEST_SUITE_P(Databases, TextBytesTest, ::testing::ValuesIn(EncodingCases()), DatabaseCaseName);

// The text of the CDBTextException the work raises; "no error" when it raises none.
template <class Work>
std::string TextErrorOf(Work work)
{
    try {
        work();
    } catch (CDBTextException& e) {
        return e.m_strError.str();
    } catch (CDBException& e) {
        return "not a text error: " + e.m_strError.str();
    }
    return "no error";
}

// A walk over the table's rows (those of `filter`) that goes on past a row it cannot read, with
// the walk's kind and set (CShortSet has no long column: rows packed on SQLite, read as the row
// value's text on PostgreSQL when read-only): each row's SEQ, or its error ("1;<error>;9;").
template <class Set = CSampleSet>
std::string WalkOnPast(CDatabase& db, bool readAhead, const char* filter = "")
{
    Set set(&db);
    set.m_strFilter = filter;
    set.m_strSort = "SEQ";
    set.SetReadAhead(readAhead);
    std::string error =
        TextErrorOf([&] { set.Open(CRecordset::snapshot, nullptr, readAhead ? CRecordset::readOnly : CRecordset::none); });
    std::string seen;
    while (set.IsOpen() && !set.IsEOF()) {
        seen += (error == "no error" ? std::to_string(set.m_seq) : error) + ";";
        error = TextErrorOf([&] { set.MoveNext(); });
    }
    return seen;
}

// What a walk read for the screen alone gives: each row's NAME and REMARK (its first 12
// characters and its length), each with '*' when marked as read with '?'.
std::string ScreenWalk(CDatabase& db, bool readAhead)
{
    CSampleSet set(&db);
    set.m_strSort = "SEQ";
    set.m_bReadForScreen = TRUE;
    set.SetReadAhead(readAhead);
    set.Open(CRecordset::snapshot, nullptr, readAhead ? CRecordset::readOnly : CRecordset::none);
    std::string seen;
    for (; !set.IsEOF(); set.MoveNext())
        seen += set.m_name.str() + (set.IsFieldShownOnly(&set.m_name) ? "*" : "") + " " + set.m_remark.Left(12).str() +
                (set.IsFieldShownOnly(&set.m_remark) ? "*" : "") + " " + std::to_string(set.m_remark.GetLength()) + ";";
    return seen;
}

// Texts written by another program that the program cannot hold (a character beyond
// Windows-1252, bytes that are not UTF-8) are never read as another text: the read fails naming
// the column, the table and the character, in every kind of walk, which goes on past that row; a
// walk read for the screen alone reads '?' for it and marks that field and that row. A NUL sent
// to PostgreSQL, which would store the text cut there, is refused by name; SQLite keeps it whole.
TEST_P(TextBytesTest, TextsTheProgramCannotHoldAreToldByPlaceNeverChanged)
{
    if (GetParam().encoding != nullptr)
        GTEST_SKIP() << "a SQL_ASCII database gives its bytes as they are";
    Execute({SampleTableDDL(Kind())});
    const char* omega = IsSQLite() ? "char(937)" : "chr(937)";
    struct Case {
        const char* what;
        std::string name, remark;   // SQL expressions
        std::string expected;
        std::string shown;   // the bad row as ScreenWalk gives it
    };
    const char* const remarkError =
        "The text in column REMARK of table XT_SAMPLE holds the character U+03A9, which the program cannot hold.";
    std::vector<Case> cases = {
        {"in a short text", std::string("'W' || ") + omega + " || '1'", "'x'",
         "The text in column NAME of table XT_SAMPLE holds the character U+03A9, which the program cannot hold.",
         "W?1* x 1;"},
        {"in a long text", "'W1'", std::string(omega) + " || 'mega'", remarkError, "W1 ?mega* 5;"},
        {"in a long text of more than one piece", "'W1'",
         std::string(omega) + (IsSQLite() ? " || replace(hex(zeroblob(40000)), '0', 'x')" : " || repeat('x', 80000)"),
         remarkError, "W1 ?xxxxxxxxxxx* 40000;"},
    };
    if (IsSQLite()) {
        cases.push_back({"bytes that are not UTF-8", "CAST(X'57FF31' AS TEXT)", "'x'",
                         "The text in column NAME of table XT_SAMPLE holds the bytes 0xFF 0x31, which are not UTF-8.",
                         "W?1* x 1;"});
        // A character begun at a text's own end is no more UTF-8 than one begun inside it.
        cases.push_back({"a character begun at a short text's end", "'Caf' || CAST(X'E9' AS TEXT)", "'x'",
                         "The text in column NAME of table XT_SAMPLE holds the bytes 0xE9, which are not UTF-8.",
                         "Caf?* x 1;"});
        cases.push_back({"a character begun at a long text's end", "'W1'",
                         "replace(hex(zeroblob(19999)), '0', 'x') || CAST(X'E282' AS TEXT)",
                         "The text in column REMARK of table XT_SAMPLE holds the bytes 0xE2 0x82, which are not UTF-8.",
                         "W1 xxxxxxxxxxxx* 40000;"});
        // The driver reads a text cut at a NUL it holds: the set, read column by column (it has
        // a long column), learns which texts of the row go on after one.
        const char* const nul = "a NUL byte, at which the database would cut it.";
        cases.push_back({"a NUL in a short text", "'W' || char(0) || '1'", "'x'",
                         "The text in column NAME of table XT_SAMPLE holds " + std::string(nul), "W?* x 1;"});
        cases.push_back({"a NUL in a long text", "'W1'", "'om' || char(0) || 'ega'",
                         "The text in column REMARK of table XT_SAMPLE holds " + std::string(nul), "W1 om?* 3;"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().ExecuteSQL("DELETE FROM XT_SAMPLE");
        Db().ExecuteSQL(("INSERT INTO XT_SAMPLE (SEQ, NAME, REMARK) VALUES (1, 'A', 'plain'), "
                         "(2, " + c.name + ", " + c.remark + "), (9, 'B', 'after')").c_str());
        for (bool readAhead : {false, true}) {
            EXPECT_EQ(WalkOnPast(Db(), readAhead), "1;" + c.expected + ";9;") << readAhead;
            EXPECT_EQ(WalkOnPast(Db(), readAhead, "SEQ > 1"), c.expected + ";9;") << readAhead;
            if (c.expected.find("column NAME") != std::string::npos) {
                EXPECT_EQ(WalkOnPast<CShortSet>(Db(), readAhead), "1;" + c.expected + ";9;") << readAhead;
            }
        }
        for (bool readAhead : {false, true})
            EXPECT_EQ(ScreenWalk(Db(), readAhead), "A plain 5;" + c.shown + "B after 5;") << readAhead;
        // The row is marked as a whole, with where its unreadable text lies.
        const std::string error = c.expected;
        const std::string place = error.substr(12, error.find(" holds") - 12);
        CSampleSet screen(&Db());
        screen.m_strSort = "SEQ";
        screen.m_bReadForScreen = TRUE;
        ASSERT_TRUE(screen.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
        std::string marks;
        for (; !screen.IsEOF(); screen.MoveNext())
            marks += std::to_string(screen.m_seq) + (screen.IsRowShownOnly() ? " " + screen.GetShownOnlyPlace().str() : "") + ";";
        EXPECT_EQ(marks, "1;2 " + place + ";9;");
    }

    // A NUL is refused on every database, alone or in a batch: PostgreSQL would store the text
    // cut there, and SQLite's driver would read it cut there.
    for (int batch = 0; batch < 2; ++batch) {
        SCOPED_TRACE(batch);
        CSampleSet set(&Db());
        set.m_strFilter = "1 = 2";
        ASSERT_TRUE(set.Open());
        ASSERT_TRUE(Db().BeginTrans());
        set.SetInsertBatch(batch == 1);
        set.AddNew();
        set.m_seq = 3;
        set.m_name = "W3";
        set.m_remark = CString("before\0after", 12);
        EXPECT_EQ(TextErrorOf([&] {
                      set.Update();
                      set.FlushInserts();
                  }),
                  "The text in column REMARK of table XT_SAMPLE holds a NUL byte, at which the database would cut it.");
        set.CancelUpdate();
        set.DiscardInserts();
        Db().Rollback();
        EXPECT_EQ(CountRows("XT_SAMPLE", "SEQ = 3"), 0);
    }
}

// NAME and REMARK of XT_SAMPLE without a long column: its rows are read packed on SQLite. NAME
// is bound four characters wide.
class CNarrowSet : public CRecordset {
public:
    explicit CNarrowSet(CDatabase* db, bool bound = false) : CRecordset(db), m_bound(bound) { m_nFields = bound ? 4 : 3; }
    CString GetDefaultSQL() override { return "XT_SAMPLE"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Long(pFX, "SEQ", m_seq);
        RFX_Text(pFX, "NAME", m_name, 4, SQL_VARCHAR);
        RFX_Text(pFX, "REMARK", m_remark, 255, SQL_VARCHAR);
        if (m_bound)   // a long column: the set is read column by column
            RFX_LongBinary(pFX, "DATA", m_data);
    }
    bool m_bound;
    LONG m_seq = 0;
    CString m_name, m_remark;
    CLongBinary m_data;
};

// Each row's SEQ, NAME and REMARK ('*' after one read with '?'), or the text error of the walk.
std::string NarrowWalk(CDatabase& db, bool bound, bool forScreen)
{
    std::string seen;
    const std::string error = TextErrorOf([&] {
        CNarrowSet set(&db, bound);
        set.m_strSort = "SEQ";
        set.m_bReadForScreen = forScreen;
        set.Open();
        for (; !set.IsEOF(); set.MoveNext())
            seen += std::to_string(set.m_seq) + " " + set.m_name.str() + (set.IsFieldShownOnly(&set.m_name) ? "*" : "") +
                    " " + set.m_remark.str() + (set.IsFieldShownOnly(&set.m_remark) ? "*" : "") + ";";
    });
    return error == "no error" ? seen : error;
}

// A text longer than its binding is read cut to the field, a character split by the driver's cut
// left out with the rest, on every database and through every walk. On SQLite a text that goes
// on after a NUL, which the driver reads cut there, is refused by name; read for the screen alone
// it shows '?' there, marked.
TEST_P(TextBytesTest, ATextIsReadWholeOrCutToItsFieldNeverAtAByteOfItsOwn)
{
    if (GetParam().encoding != nullptr)
        GTEST_SKIP() << "a SQL_ASCII database gives its bytes as they are";
    Execute({SampleTableDDL(Kind())});
    const std::string e = IsSQLite() ? "char(233)" : "chr(233)";
    // 'abc' and five e-acute: cut inside the fifth character's bytes, beyond the field's four.
    Db().ExecuteSQL(("INSERT INTO XT_SAMPLE (SEQ, NAME, REMARK) VALUES (1, 'abc' || " + e + " || " + e + " || " + e +
                     " || " + e + " || " + e + ", 'r' || " + e + ")").c_str());
    for (bool bound : {false, true})
        for (bool forScreen : {false, true})
            EXPECT_EQ(NarrowWalk(Db(), bound, forScreen), "1 abc\xE9 r\xE9;") << bound << forScreen;
    if (!IsSQLite())
        return;
    Db().ExecuteSQL("INSERT INTO XT_SAMPLE (SEQ, NAME, REMARK) VALUES (2, 'W2', CAST(X'6100622063' AS TEXT)), "
                    "(3, 'W3', 'after')");
    for (bool bound : {false, true}) {
        EXPECT_EQ(NarrowWalk(Db(), bound, false),
                  "The text in column REMARK of table XT_SAMPLE holds a NUL byte, at which the database would cut it.")
            << bound;
        EXPECT_EQ(NarrowWalk(Db(), bound, true), "1 abc\xE9 r\xE9;2 W2 a?*;3 W3 after;") << bound;
    }
}

// A database in LATIN1, to which a WIN1252 session cannot connect: the session reads and writes
// UTF-8, every byte LATIN1 holds (the five Windows-1252 leaves undefined as their control
// characters) is kept, and a character it lacks is refused naming the column, sent alone or in a
// batch.
class Latin1TextTest : public DatabaseTest {};

TEST_P(Latin1TextTest, EveryByteLatin1HoldsIsKeptAndTheRestRefusedByName)
{
    ASSERT_TRUE(Db().GetDialect().TextIsUtf8());
    Execute({SampleTableDDL(Kind())});
    std::string held;
    for (int c = 1; c <= 0xFF; ++c)
        if (c < 0x80 || c >= 0xA0 || IsCp1252Undefined(static_cast<unsigned char>(c)))
            held += static_cast<char>(c);
    StoreAloneAndInABatch(Db(), {held});
    EXPECT_EQ(CountRows("XT_SAMPLE", ("NAME = " + AfxSqlQuoteText(held.c_str()) + " AND NAME = REMARK").GetString()), 2);
    EXPECT_EQ(CountRows("XT_SAMPLE", "position(chr(129) IN NAME) > 0"), 2);   // stored as U+0081
    for (bool readAhead : {false, true}) {
        CSampleSet set(&Db());
        set.m_strSort = "SEQ";
        set.SetReadAhead(readAhead);
        ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, readAhead ? CRecordset::readOnly : CRecordset::none));
        for (int rows = 0; rows < 2; ++rows, set.MoveNext()) {
            ASSERT_FALSE(set.IsEOF());
            EXPECT_EQ(set.m_name.str(), held);
            EXPECT_EQ(set.m_remark.str(), held);
        }
    }

    for (int batch = 0; batch < 2; ++batch) {
        SCOPED_TRACE(batch);
        CSampleSet set(&Db());
        set.m_strFilter = "1 = 2";
        ASSERT_TRUE(set.Open());
        ASSERT_TRUE(Db().BeginTrans());
        set.SetInsertBatch(batch == 1);
        EXPECT_EQ(TextErrorOf([&] {
                      for (int i = 0; i < 3; ++i) {
                          set.AddNew();
                          set.m_seq = 10 + i;
                          set.m_name = "ok";
                          set.m_remark = i == 1 ? "5 \x80" : "plain";
                          set.Update();
                      }
                      set.FlushInserts();
                  }),
                  "The text in column REMARK of table XT_SAMPLE holds the character U+20AC, which the database's "
                  "encoding LATIN1 cannot hold.");
        set.DiscardInserts();
        Db().Rollback();
    }
    EXPECT_EQ(CountRows("XT_SAMPLE"), 2);
}

// A key or a filter holding a character the database's encoding lacks is refused naming the
// column it is compared with, the table and the character, however it reaches the server: a
// set's filter, a look-up by key (alone, after another, as a list), a delete statement, a stored
// value.
TEST_P(Latin1TextTest, AKeyTheEncodingCannotHoldIsRefusedByName)
{
    Execute({SampleTableDDL(Kind())});
    Db().ExecuteSQL("INSERT INTO XT_SAMPLE (SEQ, NAME) VALUES (1, 'a')");
    const std::string expected =
        "The text in column NAME of table XT_SAMPLE holds the character U+20AC, which the database's encoding "
        "LATIN1 cannot hold.";
    struct Case {
        const char* what;
        std::function<void()> work;
    };
    const std::vector<Case> cases = {
        {"a set's filter",
         [&] {
             CSampleSet set(&Db());
             set.m_strFilter = "SEQ = 1 AND NAME = 'x\x80'";
             set.Open();
         }},
        {"a look-up",
         [&] {
             CSampleSet set(&Db());
             set.Open();
             set.RequeryFilter("NAME = 'x\x80'");
         }},
        {"a look-up after another of its shape",
         [&] {
             CSampleSet set(&Db());
             set.Open();
             set.RequeryFilter("NAME = 'a'");
             set.RequeryFilter("NAME = 'x\x80'");
         }},
        {"a list of keys",
         [&] {
             CSampleSet set(&Db());
             set.Open();
             set.RequeryFilter("\"NAME\" IN ('a', 'x\x80')");
         }},
        {"a requery",
         [&] {
             CSampleSet set(&Db());
             set.Open();
             set.m_strFilter = "REMARK IS NULL AND NAME BETWEEN 'a' AND 'x\x80'";
             set.Requery();
         }},
        {"a delete statement", [&] { Db().ExecuteSQL("DELETE FROM XT_SAMPLE WHERE SEQ = 1 AND NAME = 'x\x80'"); }},
        {"a stored value",
         [&] {
             CSampleSet set(&Db());
             set.Open();
             set.Edit();
             set.m_name = "y\x80";
             set.Update();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextErrorOf(c.work), expected);
    }
    EXPECT_EQ(CountRows("XT_SAMPLE", "NAME = 'a'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, Latin1TextTest,
                         ::testing::Values(DatabaseCase{DatabaseKind::PostgreSQL, "SYBASE", "PostgreSQL_LATIN1", "LATIN1"}),
                         DatabaseCaseName);

} // namespace
