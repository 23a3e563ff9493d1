// Every byte of a text but NUL kept on every database: stored through bound parameters (one row
// and batched), literals and look-ups, read back through walks of every kind (bound columns, long
// texts, rows read ahead), on SQLite, a UTF-8 PostgreSQL database and a SQL_ASCII one.
#include "SampleSets.h"

#include "platform/odbc/SqlText.h"

#include <string>
#include <vector>

using namespace xfer_test;

namespace {

class TextBytesTest : public DatabaseTest {};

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

TEST_P(TextBytesTest, EveryByteButNulIsStoredAndReadBackAsItIs)
{
    Execute({SampleTableDDL(Kind())});
    const std::vector<TextCase> cases = TextCases();
    const int n = static_cast<int>(cases.size());
    {
        // SEQ i: one row sent alone; SEQ 100 + i: the same in a batch; SEQ 200 + i: a literal.
        CSampleSet set(&Db());
        set.m_strFilter = "1 = 2";
        ASSERT_TRUE(set.Open());
        for (int batch = 0; batch < 2; ++batch) {
            ASSERT_TRUE(Db().BeginTrans());
            set.SetInsertBatch(batch == 1);
            for (int i = 0; i < n; ++i) {
                set.AddNew();
                set.m_seq = 100 * batch + i;
                set.m_name = cases[i].text.c_str();
                set.m_remark = cases[i].text.c_str();
                ASSERT_TRUE(set.Update()) << cases[i].what;
            }
            set.SetInsertBatch(FALSE);
            ASSERT_TRUE(Db().CommitTrans());
        }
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
    // A NUL is refused before it reaches any server.
    EXPECT_EQ(Db().FindByteStoredOtherwise(std::string("W\0", 2)), 1u);
}

INSTANTIATE_TEST_SUITE_P(Databases, TextBytesTest, ::testing::ValuesIn(EncodingCases()), DatabaseCaseName);

} // namespace
