/*
 * Binds the sample-description tables to recordsets: descriptions per depth interval and rock,
 * their category lines, a MAX(TOP_DEPTH) query over the descriptions, and descriptions joined with
 * their formations. The two editable sets share DescriptionKey for the interval-and-rock part of
 * their key filter and ImportMethodOf for the import method, so changing either helper changes
 * both sets. For those two sets, Serialize reads or writes the record through SerializeRecord, and
 * only the description set then repairs colour codes when loading. The maximum-depth and formation
 * sets only name their table and bind their columns.
 */
#include "recordsets/SampleSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/LegacyColour.h"

namespace {

// "UWI = 'U' AND TOP_DEPTH = t AND BASE_DEPTH = b AND ROCK_TYPE = 'r'": the interval and rock of
// a description, which its category lines share.
template <class Set>
CKeyFilter DescriptionKey(const Set& set)
{
    // Works for any set with m_UWI, m_TOP_DEPTH, m_BASE_DEPTH and m_ROCK_TYPE. UWI and ROCK_TYPE
    // go through Text and the two depths through Number, in this fixed order. The filter is
    // returned by value, so a caller can append more clauses to its own copy.
    CKeyFilter filter;
    filter.Text("UWI = ", set.m_UWI)
        .Number(" AND TOP_DEPTH = ", set.m_TOP_DEPTH)
        .Number(" AND BASE_DEPTH = ", set.m_BASE_DEPTH)
        .Text(" AND ROCK_TYPE = ", set.m_ROCK_TYPE);
    return filter;
}

int ImportMethodOf(int method)
{
    // Any value below 1, such as 0 or -5, becomes 2; values of 1 and above pass through unchanged,
    // so 1 stays 1 and 3 stays 3.
    return method >= 1 ? method : 2;
}

} // namespace

// CSampleDescSet

IMPLEMENT_DYNAMIC(CSampleDescSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSampleDescSet)

CSampleDescSet::CSampleDescSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSampleDescSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CSampleDescSet::GetDefaultSQL() { return "ZQ_SAMPLE_DESCRIPTION"; }

void CSampleDescSet::DoFieldExchange(CFieldExchange* pFX)
{
    // The order of the RFX calls fixes the column order of the binding. Depths take two decimals,
    // while the percentage, permeability, stain, dead-oil and total columns take none.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "ROCK_TYPE", m_ROCK_TYPE);
    RFX_ExtDecimal(pFX, "ROCK_PCT", m_ROCK_PCT, 0);
    RFX_ExtText(pFX, "DRILLED_SECTION", m_DRILLED_SECTION);
    RFX_ExtText(pFX, "SAMPLE_ID", m_SAMPLE_ID);
    RFX_ExtText(pFX, "CLR_INTENSITY_FROM", m_CLR_INTENSITY_FROM);
    RFX_ExtText(pFX, "CLR_INTENSITY_TO", m_CLR_INTENSITY_TO);
    RFX_ExtText(pFX, "CLR_ADJ", m_CLR_ADJ);
    RFX_ExtText(pFX, "COLOR", m_COLOR);
    RFX_ExtText(pFX, "LUSTER_FROM", m_LUSTER_FROM);
    RFX_ExtText(pFX, "LUSTER_TO", m_LUSTER_TO);
    RFX_ExtText(pFX, "WEATHERED_IND", m_WEATHERED_IND);
    RFX_ExtText(pFX, "DRY_IND", m_DRY_IND);
    RFX_ExtText(pFX, "CLR_DISTRIBUTION", m_CLR_DISTRIBUTION);
    RFX_ExtText(pFX, "DOMINANT_CLR_IND", m_DOMINANT_CLR_IND);
    RFX_ExtDecimal(pFX, "CLR_PCT", m_CLR_PCT, 0);
    RFX_ExtText(pFX, "GRN_SIZE_FROM", m_GRN_SIZE_FROM);
    RFX_ExtText(pFX, "GRN_SIZE_TO", m_GRN_SIZE_TO);
    RFX_ExtText(pFX, "GRN_SIZE_SCALE_SOURCE", m_GRN_SIZE_SCALE_SOURCE);
    RFX_ExtText(pFX, "GRN_SIZE_TYPE_IND", m_GRN_SIZE_TYPE_IND);
    RFX_ExtText(pFX, "GRN_SIZE_COARSENING_SEQ", m_GRN_SIZE_COARSENING_SEQ);
    RFX_ExtText(pFX, "CLASS", m_CLASS);
    RFX_ExtText(pFX, "CLASS_MODIFIER", m_CLASS_MODIFIER);
    RFX_ExtText(pFX, "CLASS_SOURCE", m_CLASS_SOURCE);
    RFX_ExtText(pFX, "SORTING", m_SORTING);
    RFX_ExtText(pFX, "ROUNDING", m_ROUNDING);
    RFX_ExtText(pFX, "PERM_GRADE", m_PERM_GRADE);
    RFX_ExtDecimal(pFX, "PERM_FROM", m_PERM_FROM, 0);
    RFX_ExtDecimal(pFX, "PERM_TO", m_PERM_TO, 0);
    RFX_ExtDecimal(pFX, "FRAMEWORK_PCT", m_FRAMEWORK_PCT, 0);
    RFX_ExtText(pFX, "OIL_STAIN_TYPE", m_OIL_STAIN_TYPE);
    RFX_ExtText(pFX, "OIL_STAIN_DISTRIBUTION", m_OIL_STAIN_DISTRIBUTION);
    RFX_ExtDecimal(pFX, "OIL_STAIN_FROM", m_OIL_STAIN_FROM, 0);
    RFX_ExtDecimal(pFX, "OIL_STAIN_TO", m_OIL_STAIN_TO, 0);
    RFX_ExtText(pFX, "OIL_STAIN_INTENSITY_FROM", m_OIL_STAIN_INTENSITY_FROM);
    RFX_ExtText(pFX, "OIL_STAIN_INTENSITY_TO", m_OIL_STAIN_INTENSITY_TO);
    RFX_ExtText(pFX, "OIL_STAIN_COLOR_ADJ", m_OIL_STAIN_COLOR_ADJ);
    RFX_ExtText(pFX, "OIL_STAIN_COLOR", m_OIL_STAIN_COLOR);
    RFX_ExtText(pFX, "OIL_FLUOR_INTENSITY_FROM", m_OIL_FLUOR_INTENSITY_FROM);
    RFX_ExtText(pFX, "OIL_FLUOR_INTENSITY_TO", m_OIL_FLUOR_INTENSITY_TO);
    RFX_ExtText(pFX, "OIL_FLUOR_COLOR_ADJ", m_OIL_FLUOR_COLOR_ADJ);
    RFX_ExtText(pFX, "OIL_FLUOR_COLOR", m_OIL_FLUOR_COLOR);
    RFX_ExtText(pFX, "OIL_CUTFL_CUT_RATE", m_OIL_CUTFL_CUT_RATE);
    RFX_ExtText(pFX, "OIL_CUTFL_CUT_TYPE", m_OIL_CUTFL_CUT_TYPE);
    RFX_ExtText(pFX, "OIL_CUTFL_INTENSITY_FROM", m_OIL_CUTFL_INTENSITY_FROM);
    RFX_ExtText(pFX, "OIL_CUTFL_INTENSITY_TO", m_OIL_CUTFL_INTENSITY_TO);
    RFX_ExtText(pFX, "OIL_CUTFL_COLOR_ADJ", m_OIL_CUTFL_COLOR_ADJ);
    RFX_ExtText(pFX, "OIL_CUTFL_COLOR", m_OIL_CUTFL_COLOR);
    RFX_ExtText(pFX, "OIL_HYDROCARBON_TYPE", m_OIL_HYDROCARBON_TYPE);
    RFX_ExtText(pFX, "OIL_DEAD_DISTRIBUTION", m_OIL_DEAD_DISTRIBUTION);
    RFX_ExtDecimal(pFX, "OIL_DEAD_FROM", m_OIL_DEAD_FROM, 0);
    RFX_ExtDecimal(pFX, "OIL_DEAD_TO", m_OIL_DEAD_TO, 0);
    RFX_ExtText(pFX, "OIL_DEAD_INTENSITY_FROM", m_OIL_DEAD_INTENSITY_FROM);
    RFX_ExtText(pFX, "OIL_DEAD_INTENSITY_TO", m_OIL_DEAD_INTENSITY_TO);
    RFX_ExtText(pFX, "OIL_DEAD_COLOR_ADJ", m_OIL_DEAD_COLOR_ADJ);
    RFX_ExtText(pFX, "OIL_DEAD_COLOR", m_OIL_DEAD_COLOR);
    RFX_ExtText(pFX, "OIL_MINFL_INTENSITY_FROM", m_OIL_MINFL_INTENSITY_FROM);
    RFX_ExtText(pFX, "OIL_MINFL_INTENSITY_TO", m_OIL_MINFL_INTENSITY_TO);
    RFX_ExtText(pFX, "OIL_MINFL_COLOR_ADJ", m_OIL_MINFL_COLOR_ADJ);
    RFX_ExtText(pFX, "OIL_MINFL_COLOR", m_OIL_MINFL_COLOR);
    RFX_ExtDecimal(pFX, "TOTAL_POROSITY_FROM", m_TOTAL_POROSITY_FROM, 0);
    RFX_ExtDecimal(pFX, "TOTAL_POROSITY_TO", m_TOTAL_POROSITY_TO, 0);
    RFX_ExtDecimal(pFX, "TOTAL_CEMENT_FROM", m_TOTAL_CEMENT_FROM, 0);
    RFX_ExtDecimal(pFX, "TOTAL_CEMENT_TO", m_TOTAL_CEMENT_TO, 0);
    RFX_ExtDecimal(pFX, "TOTAL_MATRIX_FROM", m_TOTAL_MATRIX_FROM, 0);
    RFX_ExtDecimal(pFX, "TOTAL_MATRIX_TO", m_TOTAL_MATRIX_TO, 0);
    RFX_ExtDecimal(pFX, "TOTAL_DIAGENESIS_FROM", m_TOTAL_DIAGENESIS_FROM, 0);
    RFX_ExtDecimal(pFX, "TOTAL_DIAGENESIS_TO", m_TOTAL_DIAGENESIS_TO, 0);
    // The prefix and suffix comment columns come in pairs, one pair per property group, and each
    // pair is bound prefix first.
    RFX_ExtText(pFX, "RCK_PREFIX_CMT", m_RCK_PREFIX_CMT);
    RFX_ExtText(pFX, "RCK_SUFFIX_CMT", m_RCK_SUFFIX_CMT);
    RFX_ExtText(pFX, "GRN_PREFIX_CMT", m_GRN_PREFIX_CMT);
    RFX_ExtText(pFX, "GRN_SUFFIX_CMT", m_GRN_SUFFIX_CMT);
    RFX_ExtText(pFX, "SRT_PREFIX_CMT", m_SRT_PREFIX_CMT);
    RFX_ExtText(pFX, "SRT_SUFFIX_CMT", m_SRT_SUFFIX_CMT);
    RFX_ExtText(pFX, "RND_PREFIX_CMT", m_RND_PREFIX_CMT);
    RFX_ExtText(pFX, "RND_SUFFIX_CMT", m_RND_SUFFIX_CMT);
    RFX_ExtText(pFX, "FWK_PREFIX_CMT", m_FWK_PREFIX_CMT);
    RFX_ExtText(pFX, "FWK_SUFFIX_CMT", m_FWK_SUFFIX_CMT);
    RFX_ExtText(pFX, "OSS_PREFIX_CMT", m_OSS_PREFIX_CMT);
    RFX_ExtText(pFX, "OSS_SUFFIX_CMT", m_OSS_SUFFIX_CMT);
    RFX_ExtText(pFX, "OSF_PREFIX_CMT", m_OSF_PREFIX_CMT);
    RFX_ExtText(pFX, "OSF_SUFFIX_CMT", m_OSF_SUFFIX_CMT);
    RFX_ExtText(pFX, "OSC_PREFIX_CMT", m_OSC_PREFIX_CMT);
    RFX_ExtText(pFX, "OSC_SUFFIX_CMT", m_OSC_SUFFIX_CMT);
    RFX_ExtText(pFX, "OSD_PREFIX_CMT", m_OSD_PREFIX_CMT);
    RFX_ExtText(pFX, "OSD_SUFFIX_CMT", m_OSD_SUFFIX_CMT);
    RFX_ExtText(pFX, "OSM_PREFIX_CMT", m_OSM_PREFIX_CMT);
    RFX_ExtText(pFX, "OSM_SUFFIX_CMT", m_OSM_SUFFIX_CMT);
    RFX_ExtText(pFX, "CLR_PREFIX_CMT", m_CLR_PREFIX_CMT);
    RFX_ExtText(pFX, "CLR_SUFFIX_CMT", m_CLR_SUFFIX_CMT);
    RFX_ExtText(pFX, "CLS_PREFIX_CMT", m_CLS_PREFIX_CMT);
    RFX_ExtText(pFX, "CLS_SUFFIX_CMT", m_CLS_SUFFIX_CMT);
    RFX_ExtText(pFX, "PRM_PREFIX_CMT", m_PRM_PREFIX_CMT);
    RFX_ExtText(pFX, "PRM_SUFFIX_CMT", m_PRM_SUFFIX_CMT);
    // SAMPLE_DESC is the only column in this set with a third argument, 40000, the same value
    // LITH_DESC and LONG_TEXT use.
    RFX_ExtText(pFX, "SAMPLE_DESC", m_SAMPLE_DESC, 40000);
}

void CSampleDescSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    // This must follow SerializeRecord so that the repair sees the loaded ROCK_TYPE and COLOR. It
    // uses the SampleDescription variant, not the RockColour variant used for lithology colours.
    if (ar.IsLoading())
        RepairLegacyColour(*this, LegacyColourVariant::SampleDescription, m_ROCK_TYPE, m_COLOR);
}

void CSampleDescSet::BuildKeyFilter()
{
    // Emptied first: with no rock type the filter stays empty even when UWI and both depths are
    // set, and a previous record's filter never carries over.
    m_strKeyFilter.Empty();
    if (!m_ROCK_TYPE.IsEmpty())
        m_strKeyFilter = DescriptionKey(*this);
}

int CSampleDescSet::GetImportMethod()
{
    return ImportMethodOf(m_nImportMethod);
}

// CSampleDataSet

IMPLEMENT_DYNAMIC(CSampleDataSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSampleDataSet)

CSampleDataSet::CSampleDataSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSampleDataSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CSampleDataSet::GetDefaultSQL() { return "ZQ_SAMPLE_CATEGORY_DATA"; }

void CSampleDataSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "ROCK_TYPE", m_ROCK_TYPE);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    RFX_ExtText(pFX, "PREFIX_COMMENT", m_PREFIX_COMMENT);
    RFX_ExtText(pFX, "OBJ_TYPE", m_OBJ_TYPE);
    RFX_ExtDecimal(pFX, "PCT_DISTRIBUTION", m_PCT_DISTRIBUTION, 0);
    RFX_ExtText(pFX, "SUFFIX_COMMENT", m_SUFFIX_COMMENT);
}

void CSampleDataSet::Serialize(CArchive& ar)
{
    // Writes or reads only the record itself; unlike CSampleDescSet, loading changes no field.
    SerializeRecord(ar);
}

void CSampleDataSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // The filter depends on OBJ_TYPE alone: an empty ROCK_TYPE or CATEGORY still produces a
    // filter, as long as OBJ_TYPE is set.
    if (!m_OBJ_TYPE.IsEmpty()) {
        CKeyFilter filter = DescriptionKey(*this);
        // Appends to the description key. With UWI 'W1', depths 100 and 110, rock 'ss', category
        // 'GRN' and object 'q', the clauses follow in order: UWI, TOP_DEPTH, BASE_DEPTH,
        // ROCK_TYPE, then CATEGORY = 'GRN' and OBJ_TYPE = 'q'.
        m_strKeyFilter = filter.Text(" AND CATEGORY = ", m_CATEGORY).Text(" AND OBJ_TYPE = ", m_OBJ_TYPE);
    }
}

int CSampleDataSet::GetImportMethod()
{
    return ImportMethodOf(m_nImportMethod);
}

// CMaxTopDepthSampleDescSet

IMPLEMENT_DYNAMIC(CMaxTopDepthSampleDescSet, CExtRecordset)
REGISTER_QUERY_CLASS(CMaxTopDepthSampleDescSet)

CMaxTopDepthSampleDescSet::CMaxTopDepthSampleDescSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMaxTopDepthSampleDescSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CMaxTopDepthSampleDescSet::GetDefaultSQL() { return "ZQ_SAMPLE_DESCRIPTION"; }

void CMaxTopDepthSampleDescSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // The same aggregate binding as the rock-type maximum, but over ZQ_SAMPLE_DESCRIPTION, and
    // this class is registered with REGISTER_QUERY_CLASS rather than REGISTER_TABLE_CLASS.
    RFX_ExtDecimal(pFX, "MAX(TOP_DEPTH)", m_MAX_TOP_DEPTH, 2);
}

// CSampleDescWithFormations

IMPLEMENT_DYNAMIC(CSampleDescWithFormations, CExtRecordset)
REGISTER_TABLE_CLASS(CSampleDescWithFormations)

CSampleDescWithFormations::CSampleDescWithFormations(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSampleDescWithFormations::GetDefaultConnect() { return kTableDefaultConnect; }
CString CSampleDescWithFormations::GetDefaultSQL() { return "ZQ_SAMPLE_DESC_FORMATION"; }

void CSampleDescWithFormations::DoFieldExchange(CFieldExchange* pFX)
{
    // This set only binds columns: it has no Serialize, BuildKeyFilter or GetImportMethod of its
    // own, so those calls use what CExtRecordset provides.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "HEADING", m_HEADING);
    RFX_ExtDecimal(pFX, "ROCK_PCT", m_ROCK_PCT, 0);
    RFX_ExtText(pFX, "DESC_TYPE", m_DESC_TYPE);
    RFX_ExtText(pFX, "LONG_HEADING", m_LONG_HEADING);
    // LONG_TEXT takes the same 40000 third argument as SAMPLE_DESC. FORMATION and MEMBER follow as
    // plain text, and the sample tops and thickness take two decimals.
    RFX_ExtText(pFX, "LONG_TEXT", m_LONG_TEXT, 40000);
    RFX_ExtText(pFX, "FORMATION", m_FORMATION);
    RFX_ExtText(pFX, "MEMBER", m_MEMBER);
    RFX_ExtDecimal(pFX, "SAMPLE_TOP_MD", m_SAMPLE_TOP_MD, 2);
    RFX_ExtDecimal(pFX, "SAMPLE_TOP_TVD", m_SAMPLE_TOP_TVD, 2);
    RFX_ExtDecimal(pFX, "THICKNESS", m_THICKNESS, 2);
}
