#include "recordsets/CorePlugSets.h"

#include "recordsets/Catalog.h"

#include <initializer_list>

// ---------------------------------------------------------------------------------------------
// CCorePlugGroupSet

IMPLEMENT_DYNAMIC(CCorePlugGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCorePlugGroupSet)

CCorePlugGroupSet::CCorePlugGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCorePlugGroupSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCorePlugGroupSet::GetDefaultSQL()
{
    return "ZQ_CORE_PLUG_DATA_GROUP";
}

void CCorePlugGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtText(pFX, "REMARKS", m_REMARKS);
}

// ---------------------------------------------------------------------------------------------
// CCorePlugDataSet

IMPLEMENT_DYNAMIC(CCorePlugDataSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCorePlugDataSet)

CCorePlugDataSet::CCorePlugDataSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCorePlugDataSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCorePlugDataSet::GetDefaultSQL()
{
    return "ZQ_CORE_PLUG_DATA";
}

void CCorePlugDataSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "SAMPLE_NO", m_SAMPLE_NO);
    RFX_ExtDecimal(pFX, "REP_LENGTH", m_REP_LENGTH, 2);
    RFX_ExtDecimal(pFX, "ACTUAL_LENGTH", m_ACTUAL_LENGTH, 2);
    RFX_ExtDecimal(pFX, "ST_BLK_MASS_FRC_OIL", m_ST_BLK_MASS_FRC_OIL, 4);
    RFX_ExtDecimal(pFX, "ST_BLK_MASS_FRC_WTR", m_ST_BLK_MASS_FRC_WTR, 4);
    RFX_ExtDecimal(pFX, "ST_BLK_MASS_FRC_SOLIDS", m_ST_BLK_MASS_FRC_SOLIDS, 4);
    RFX_ExtDecimal(pFX, "ST_BLK_MASS_FRC_FLUIDS", m_ST_BLK_MASS_FRC_FLUIDS, 4);
    RFX_ExtDecimal(pFX, "ST_BLK_MASS_FRC_TOTAL", m_ST_BLK_MASS_FRC_TOTAL, 4);
    RFX_ExtDecimal(pFX, "ST_GRAIN_MASS_FRC_OIL", m_ST_GRAIN_MASS_FRC_OIL, 4);
    RFX_ExtDecimal(pFX, "ST_GRAIN_MASS_FRC_WTR", m_ST_GRAIN_MASS_FRC_WTR, 4);
    RFX_ExtText(pFX, "SAMPLE_CODE", m_SAMPLE_CODE);
    RFX_ExtDecimal(pFX, "ST_PORE_VOL_OIL", m_ST_PORE_VOL_OIL, 4);
    RFX_ExtDecimal(pFX, "ST_PORE_VOL_WTR", m_ST_PORE_VOL_WTR, 4);
    RFX_ExtDecimal(pFX, "ST_FRC_PORE_VOL_OIL", m_ST_FRC_PORE_VOL_OIL, 4);
    RFX_ExtDecimal(pFX, "ST_FRC_PORE_VOL_WTR", m_ST_FRC_PORE_VOL_WTR, 4);
    RFX_ExtDecimal(pFX, "GAS_PERM_KAIR", m_GAS_PERM_KAIR, 2);
    RFX_ExtDecimal(pFX, "GAS_PERM_KMAX", m_GAS_PERM_KMAX, 2);
    RFX_ExtDecimal(pFX, "GAS_PERM_K90", m_GAS_PERM_K90, 2);
    RFX_ExtDecimal(pFX, "GAS_PERM_KV", m_GAS_PERM_KV, 2);
    RFX_ExtDecimal(pFX, "DEN_GRAIN", m_DEN_GRAIN, 2);
    RFX_ExtDecimal(pFX, "DEN_BULK", m_DEN_BULK, 2);
    RFX_ExtDecimal(pFX, "POR_MEAS", m_POR_MEAS, 4);
    RFX_ExtDecimal(pFX, "POR_CALC", m_POR_CALC, 4);
    RFX_ExtDecimal(pFX, "POR_HE", m_POR_HE, 4);
    RFX_ExtText(pFX, "REMARKS", m_REMARKS);
}

// ---------------------------------------------------------------------------------------------
// CSideWallCoreRunSet

IMPLEMENT_DYNAMIC(CSideWallCoreRunSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSideWallCoreRunSet)

CSideWallCoreRunSet::CSideWallCoreRunSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSideWallCoreRunSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSideWallCoreRunSet::GetDefaultSQL()
{
    return "ZQ_SIDEWALL_CORE_RUN";
}

void CSideWallCoreRunSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "RUN_NO", m_RUN_NO, 0);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDate(pFX, "TEST_DATE", m_TEST_DATE);
    RFX_ExtText(pFX, "GEOLOGIST", m_GEOLOGIST);
    RFX_ExtText(pFX, "SERVICE_COMPANY", m_SERVICE_COMPANY);
    RFX_ExtText(pFX, "TOOL_TYPE", m_TOOL_TYPE);
    RFX_ExtDecimal(pFX, "CORES_REQUESTED", m_CORES_REQUESTED, 0);
    RFX_ExtDecimal(pFX, "CORES_OBTAINED", m_CORES_OBTAINED, 0);
    RFX_ExtDecimal(pFX, "CORES_LOST", m_CORES_LOST, 0);
    RFX_ExtText(pFX, "DISPLAY", m_DISPLAY);
}

// ---------------------------------------------------------------------------------------------
// CSideWallCoreSet

IMPLEMENT_DYNAMIC(CSideWallCoreSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSideWallCoreSet)

CSideWallCoreSet::CSideWallCoreSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSideWallCoreSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSideWallCoreSet::GetDefaultSQL()
{
    return "ZQ_SIDEWALL_CORE";
}

void CSideWallCoreSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "RUN_NO", m_RUN_NO, 0);
    RFX_ExtDecimal(pFX, "CORE_NO", m_CORE_NO, 0);
    RFX_ExtDecimal(pFX, "TV_DEPTH", m_TV_DEPTH, 2);
    RFX_ExtDecimal(pFX, "MEASURED_DEPTH", m_MEASURED_DEPTH, 2);
    RFX_ExtDecimal(pFX, "RECOVERED", m_RECOVERED, 2);
    RFX_ExtText(pFX, "ROCK_TYPE", m_ROCK_TYPE);
    RFX_ExtText(pFX, "ROCK_TYPE_LONG", m_ROCK_TYPE_LONG);
    RFX_ExtText(pFX, "REMARK_LONG", m_REMARK_LONG, 40000);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
    RFX_ExtText(pFX, "FLUOR", m_FLUOR);
    RFX_ExtText(pFX, "STAIN", m_STAIN);
    RFX_ExtText(pFX, "DISPLAY", m_DISPLAY);
    RFX_ExtText(pFX, "LOST", m_LOST);
}
