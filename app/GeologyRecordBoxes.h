// The record combo boxes over geology, lithology, cores and fills. Filters are built as in
// WellRecordBoxes.h; these add the interval filter, which names one lithology interval by its six
// key members:
//   "UWI = '<uwi>' AND LITH_LOG_ID = '<log>' AND TOP_DEPTH = <top>  AND BASE_DEPTH = <base>
//    AND MAJOR_ROCK_TYPE = '<rock>' AND BEDDING_TYPE = '<bedding>'"
// (two blanks before the second and third AND; depths bare, and only as numbers), and the variant
// with " AND CATEGORY = '<category>'" after the bedding type.
#pragma once

#include "app/WellRecordBoxes.h"

#include "recordsets/CategorySets.h"
#include "recordsets/CorePlugSets.h"
#include "recordsets/CoreSets.h"
#include "recordsets/DetLithologySets.h"
#include "recordsets/GenericFillSets.h"
#include "recordsets/GeologyTextSets.h"
#include "recordsets/GrainSets.h"
#include "recordsets/LithologySets.h"
#include "recordsets/OilShowSets.h"
#include "recordsets/PermeabilitySets.h"
#include "recordsets/RangeSets.h"
#include "recordsets/RockSets.h"
#include "recordsets/SampleSets.h"
#include "recordsets/SymbolSets.h"

// The six members that name one lithology interval, and its filter.
struct CLithIntervalKey {
    CString m_strUWI;
    CString m_strLithLogID;
    CString m_strTopDepth;
    CString m_strBaseDepth;
    CString m_strMajorRockType;
    CString m_strBeddingType;
    CString IntervalFilter() const;
};

class CFillTypeBox : public CRecordBox<CFillTypesSet> {
public:
    CFillTypeBox() : CRecordBox("GROUP_ID", TRUE) {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strGroupID;   // not read
    CString m_strFillID;    // not read
};

// Lists each ID once: an ID listed on any page is left out of every later page of the same box.
class CGenericGroupsBox : public CRecordBox<CGenericGroupSet> {
public:
    CGenericGroupsBox() : CRecordBox("ID", TRUE), m_mapListed(10) {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CMapStringToString m_mapListed;
    CString m_strGroupID;   // not read
    CString m_strName;      // not read
};

class CRecCoreBoxRecordBox : public CRecordBox<CCoreBoxSet> {
public:
    CRecCoreBoxRecordBox() : CRecordBox("CORE_TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecCorePlugRecordBox : public CRecordBox<CCorePlugDataSet> {
public:
    CRecCorePlugRecordBox() : CRecordBox("TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

// A typed text that reads as a number ("%lf") adds " AND MD_1 >= " and the number with two
// decimals; any other text lists the whole group.
class CRecDetLithologyBox : public CRecordBox<CDetLithologySet> {
public:
    CRecDetLithologyBox() : CRecordBox("MD_1") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CString m_strGroupID;
};

class CRecDetLithologyGroupBox : public CRecordBox<CDetLithologyGroupSet> {
public:
    CRecDetLithologyGroupBox() : CRecordBox("GROUP_ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

// m_strDescKind "all" lists every description, "sample" those without a type, any other text
// the type "C".
class CRecGeologyDescTextBox : public CRecordBox<CGeologyDescTextSet> {
public:
    CRecGeologyDescTextBox() : CRecordBox("TOP_DEPTH, ROCK_PCT DESC, HEADING") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CString m_strDescKind;
};

class CRecGeologyDictBox : public CRecordBox<CGeologyDictSet> {
public:
    CRecGeologyDictBox() : CRecordBox("CATEGORY, LONG_FORM") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
};

class CRecLithCatSubInterval1Box : public CRecordBox<CLithCatSubInterval1Set>, public CLithIntervalKey {
public:
    CRecLithCatSubInterval1Box() : CRecordBox("SUB_TOP_DEPTH, TOTAL_FROM DESC") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strCategory;
};

class CRecLithCatSubInterval2Box : public CRecordBox<CLithCatSubInterval2Set>, public CLithIntervalKey {
public:
    CRecLithCatSubInterval2Box() : CRecordBox("SUB_TOP_DEPTH, TOTAL_FROM DESC, SEQ_NO") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strCategory;
};

class CRecLithDescSummaryBox : public CRecordBox<CLithDescSummarySet> {
public:
    CRecLithDescSummaryBox() : CRecordBox("TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    TIMESTAMP_STRUCT m_tsReportDate{};
};

class CRecLithDescTpBox : public CRecordBox<CDistinctLithDescTpSet> {
public:
    CRecLithDescTpBox() : CRecordBox("TP_ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
};

class CRecLithGrainSizeBox : public CRecordBox<CLithGrainSizeSet>, public CLithIntervalKey {
public:
    CRecLithGrainSizeBox() : CRecordBox("SUB_TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
};

class CRecLithIntervalBox : public CRecordBox<CLithIntervalSet> {
public:
    CRecLithIntervalBox() : CRecordBox("TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CString m_strLithLogID;
};

class CRecLithLogBox : public CRecordBox<CLithLogSet> {
public:
    CRecLithLogBox() : CRecordBox("TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecLithOilShowBox : public CRecordBox<CLithOilShowSet>, public CLithIntervalKey {
public:
    CRecLithOilShowBox() : CRecordBox("SUB_TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
};

class CRecLithRockClassBox : public CRecordBox<CLithRockClassSet>, public CLithIntervalKey {
public:
    CRecLithRockClassBox() : CRecordBox("SUB_TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
};

class CRecLithRockColorBox : public CRecordBox<CLithRockColorSet>, public CLithIntervalKey {
public:
    CRecLithRockColorBox() : CRecordBox("SUB_TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
};

class CRecLithRockTypeBox : public CRecordBox<CLithRockTypeSet> {
public:
    CRecLithRockTypeBox() : CRecordBox("TOP_DEPTH, MAJOR_ROCK_TYPE_PCT DESC") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CString m_strLithLogID;
};

class CRecSampleDescBox : public CRecordBox<CSampleDescSet> {
public:
    CRecSampleDescBox() : CRecordBox("TOP_DEPTH, ROCK_PCT, ROCK_TYPE") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecSneiderRockGRecordBox : public CRecordBox<CCorePermeabilitySet> {
public:
    CRecSneiderRockGRecordBox() : CRecordBox("TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecWellCoreBox : public CRecordBox<CWellCoreSet> {
public:
    CRecWellCoreBox() : CRecordBox("ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

// A typed text takes the place of the group: "GROUP_ID >= '<typed>'".
class CVisualRangeBox : public CRecordBox<CVisualRangeSet> {
public:
    CVisualRangeBox() : CRecordBox("TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strGroupID;
    CString m_strUWI;
};
