/*
 * Maps the oil-show description of a rock type's sub-interval to export records and rows of
 * ZQ_LITH_OIL_SHOW. DoFieldExchange binds 48 columns. The first are the well, lithology log,
 * interval, rock type and sub-interval that locate the row. Next come groups for stain,
 * fluorescence, cut fluorescence, dead oil and mineral fluorescence. Last is a prefix and suffix
 * comment per group. Serialize moves the record without any fix-up, BuildKeyFilter composes its
 * key from the shared lithology helpers, and GetImportMethod defers to a shared rule.
 */
#include "recordsets/OilShowSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/LithologyDetail.h"

// CLithOilShowSet

IMPLEMENT_DYNAMIC(CLithOilShowSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLithOilShowSet)

CLithOilShowSet::CLithOilShowSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLithOilShowSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithOilShowSet::GetDefaultSQL() { return "ZQ_LITH_OIL_SHOW"; }

void CLithOilShowSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LITH_LOG_ID", m_LITH_LOG_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "MAJOR_ROCK_TYPE", m_MAJOR_ROCK_TYPE);
    RFX_ExtText(pFX, "BEDDING_TYPE", m_BEDDING_TYPE);
    // These two depths narrow the rock type's interval, and HasSubInterval in BuildKeyFilter
    // depends on them.
    RFX_ExtDecimal(pFX, "SUB_TOP_DEPTH", m_SUB_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "SUB_BASE_DEPTH", m_SUB_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "STAIN_TYPE", m_STAIN_TYPE);
    RFX_ExtText(pFX, "STAIN_DISTRIBUTION", m_STAIN_DISTRIBUTION);
    // Only the stain and dead-oil from/to pairs are bound as decimals, with 0 as the last
    // argument; every intensity bound is bound as text.
    RFX_ExtDecimal(pFX, "STAIN_FROM", m_STAIN_FROM, 0);
    RFX_ExtDecimal(pFX, "STAIN_TO", m_STAIN_TO, 0);
    RFX_ExtText(pFX, "STAIN_INTENSITY_FROM", m_STAIN_INTENSITY_FROM);
    RFX_ExtText(pFX, "STAIN_INTENSITY_TO", m_STAIN_INTENSITY_TO);
    RFX_ExtText(pFX, "STAIN_COLOR_ADJ", m_STAIN_COLOR_ADJ);
    RFX_ExtText(pFX, "STAIN_COLOR", m_STAIN_COLOR);
    RFX_ExtText(pFX, "FLUOR_INTENSITY_FROM", m_FLUOR_INTENSITY_FROM);
    RFX_ExtText(pFX, "FLUOR_INTENSITY_TO", m_FLUOR_INTENSITY_TO);
    RFX_ExtText(pFX, "FLUOR_COLOR_ADJ", m_FLUOR_COLOR_ADJ);
    RFX_ExtText(pFX, "FLUOR_COLOR", m_FLUOR_COLOR);
    RFX_ExtText(pFX, "CUTFL_CUT_RATE", m_CUTFL_CUT_RATE);
    RFX_ExtText(pFX, "CUTFL_CUT_TYPE", m_CUTFL_CUT_TYPE);
    RFX_ExtText(pFX, "CUTFL_INTENSITY_FROM", m_CUTFL_INTENSITY_FROM);
    RFX_ExtText(pFX, "CUTFL_INTENSITY_TO", m_CUTFL_INTENSITY_TO);
    RFX_ExtText(pFX, "CUTFL_COLOR_ADJ", m_CUTFL_COLOR_ADJ);
    RFX_ExtText(pFX, "CUTFL_COLOR", m_CUTFL_COLOR);
    RFX_ExtText(pFX, "HYDROCARBON_TYPE", m_HYDROCARBON_TYPE);
    RFX_ExtText(pFX, "DEAD_DISTRIBUTION", m_DEAD_DISTRIBUTION);
    RFX_ExtDecimal(pFX, "DEAD_FROM", m_DEAD_FROM, 0);
    RFX_ExtDecimal(pFX, "DEAD_TO", m_DEAD_TO, 0);
    RFX_ExtText(pFX, "DEAD_INTENSITY_FROM", m_DEAD_INTENSITY_FROM);
    RFX_ExtText(pFX, "DEAD_INTENSITY_TO", m_DEAD_INTENSITY_TO);
    RFX_ExtText(pFX, "DEAD_COLOR_ADJ", m_DEAD_COLOR_ADJ);
    RFX_ExtText(pFX, "DEAD_COLOR", m_DEAD_COLOR);
    RFX_ExtText(pFX, "MINFL_INTENSITY_FROM", m_MINFL_INTENSITY_FROM);
    RFX_ExtText(pFX, "MINFL_INTENSITY_TO", m_MINFL_INTENSITY_TO);
    RFX_ExtText(pFX, "MINFL_COLOR_ADJ", m_MINFL_COLOR_ADJ);
    RFX_ExtText(pFX, "MINFL_COLOR", m_MINFL_COLOR);
    // The comments follow all five groups rather than sitting beside each one; the order of these
    // calls is the order in which the columns are bound.
    RFX_ExtText(pFX, "STAIN_PREFIX_CMT", m_STAIN_PREFIX_CMT);
    RFX_ExtText(pFX, "STAIN_SUFFIX_CMT", m_STAIN_SUFFIX_CMT);
    RFX_ExtText(pFX, "FLUOR_PREFIX_CMT", m_FLUOR_PREFIX_CMT);
    RFX_ExtText(pFX, "FLUOR_SUFFIX_CMT", m_FLUOR_SUFFIX_CMT);
    RFX_ExtText(pFX, "CUTFL_PREFIX_CMT", m_CUTFL_PREFIX_CMT);
    RFX_ExtText(pFX, "CUTFL_SUFFIX_CMT", m_CUTFL_SUFFIX_CMT);
    RFX_ExtText(pFX, "DEAD_PREFIX_CMT", m_DEAD_PREFIX_CMT);
    RFX_ExtText(pFX, "DEAD_SUFFIX_CMT", m_DEAD_SUFFIX_CMT);
    RFX_ExtText(pFX, "MINFL_PREFIX_CMT", m_MINFL_PREFIX_CMT);
    RFX_ExtText(pFX, "MINFL_SUFFIX_CMT", m_MINFL_SUFFIX_CMT);
}

void CLithOilShowSet::Serialize(CArchive& ar)
{
    // There is no post-read patch, so empty values read from a file stay empty in the columns.
    SerializeRecord(ar);
}

void CLithOilShowSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (HasSubInterval(*this)) {
        // The rock type's key is built first, and SubIntervalKey extends that same filter, so the
        // sub-interval terms follow the rock-type terms in the WHERE text.
        CKeyFilter filter = RockTypeKey(*this);
        m_strKeyFilter = SubIntervalKey(filter, *this);
    }
}

int CLithOilShowSet::GetImportMethod()
{
    // The stored m_nImportMethod is not returned directly; it passes through
    // LithologyImportMethod, so this table picks its method by that helper's rule.
    return LithologyImportMethod(m_nImportMethod);
}
