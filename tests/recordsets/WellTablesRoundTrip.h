// A fixture for table classes keyed by well: one row of distinct values per table for well "f1"
// and one row of another well go out as insert sections, the well's rows are deleted, and the
// sections come back through the section reader as the import reads them.
#pragma once

#include "tests/recordsets/TableClassTestKit.h"

#include <vector>

namespace rs_test {

class WellTablesDatabase : public xfer_test::DatabaseTest {
protected:
    // Round trip of the sets' tables at the file version given; each table ends with the well's
    // row exactly as it was and the other well's row untouched.
    void RoundTrip(const std::vector<CExtRecordset*>& sets, const char* fileVersion = "2016.0.2.0")
    {
        std::vector<CString> rows;
        ScratchFile stream;
        {
            CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            for (CExtRecordset* set : sets) {
                rs_test::CreateTable(Db(), *set);
                rows.push_back(InsertDistinctRow(Db(), *set));
                Execute({"INSERT INTO " + set->GetDefaultSQL() + " (UWI) VALUES ('other')"});
                set->m_strFilter = "UWI = 'f1'";
                ASSERT_TRUE(set->ExportTable(&ar, TRUE, nullptr));
            }
            ar.Close();
        }
        for (CExtRecordset* set : sets)
            Execute({"DELETE FROM " + set->GetDefaultSQL() + " WHERE UWI = 'f1'"});
        ASSERT_TRUE(ImportSections(stream.Path(), Db(), ServerKind(), fileVersion, "f1"));
        for (size_t i = 0; i < sets.size(); ++i) {
            SCOPED_TRACE(sets[i]->GetDefaultSQL().GetString());
            EXPECT_EQ(CountRows(sets[i]->GetDefaultSQL(), rows[i]), 1);
            EXPECT_EQ(CountRows(sets[i]->GetDefaultSQL()), 2);
            EXPECT_EQ(CountRows(sets[i]->GetDefaultSQL(), "UWI = 'other'"), 1);
        }
    }
};

} // namespace rs_test
