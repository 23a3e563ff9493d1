// The catalogue of table classes: every table class registers itself here, in its family's
// source file, so that the schema generator and the import find a class by its table name.
//
// A family file registers each class once, next to its definition:
//   REGISTER_TABLE_CLASS(CWellSet)     the class that defines its table's columns (one per table)
//   REGISTER_QUERY_CLASS(CFormationMaxIDSet)
//                                      a class that binds an expression (MAX(ID), DISTINCT ...),
//                                      names a join, or is a second class over a table another
//                                      class defines; it gets no table of its own
// The table name is the class's GetDefaultSQL(), read from an instance made without connection.
#pragma once

#include "db/ExtRecordset.h"

#include <vector>

// The default connect text every table class names. It is never used to connect: a set always
// opens on the connection it was constructed with.
inline constexpr char kTableDefaultConnect[] = "ODBC;DSN=ZQGEOLOGY;";

struct CRecordsetClass {
    const char* m_lpszClassName;
    CString m_strTableName;                     // GetDefaultSQL()
    BOOL m_bDefinesTable;
    CExtRecordset* (*m_pfnCreate)(CDatabase* database);

    CExtRecordset* Create(CDatabase* database) const { return m_pfnCreate(database); }
};

class CRecordsetCatalog {
public:
    // Every registered class, in class-name order.
    static std::vector<const CRecordsetClass*> GetClasses();
    // The class that defines the table (names compared without regard to case, after the section
    // name rules of SectionTableName: an owner prefix is dropped, "ZQ_LITH_CARB_TEX" is the
    // texture table), or NULL.
    static const CRecordsetClass* FindTable(const char* tableName);
    // The registered class of that name, or NULL.
    static const CRecordsetClass* FindClass(const char* className);

    // Used by the REGISTER_ macros.
    static void Register(const char* className, BOOL definesTable,
                         CExtRecordset* (*create)(CDatabase*));
};

struct CRecordsetRegistrar {
    CRecordsetRegistrar(const char* className, BOOL definesTable, CExtRecordset* (*create)(CDatabase*))
    {
        CRecordsetCatalog::Register(className, definesTable, create);
    }
};

#define XFER_REGISTER_RECORDSET(cls, definesTable)                                              \
    static const CRecordsetRegistrar _registrar_##cls(                                          \
        #cls, definesTable, [](CDatabase* database) -> CExtRecordset* { return new cls(database); });

#define REGISTER_TABLE_CLASS(cls) XFER_REGISTER_RECORDSET(cls, TRUE)
#define REGISTER_QUERY_CLASS(cls) XFER_REGISTER_RECORDSET(cls, FALSE)
