// The combo fillers over ZQ_COLOR_TYPE and ZQ_LAYER_TYPE.
#include "recordsets/DisplayCombos.h"

#include "recordsets/DisplaySets.h"

#include "platform/ui/Controls.h"

namespace {

// Works for any set with m_NAME and m_ID members. The set is opened here and closed again before
// returning.
template <class TSet>
void FillTypeCombo(CDatabase* pDatabase, CComboBox& combo) {
    TSet set(pDatabase);
    set.m_strSort = "NAME";
    set.Open(CRecordset::snapshot);
    // If Open leaves the set closed, the loop adds nothing and the combo keeps only what it held
    // before.
    for (; set.IsOpen() && !set.IsEOF(); set.MoveNext()) {
        int index = combo.AddString(set.m_NAME);
        if (index < 0)
            break;
        // An empty ID gives 0 as item data. Fractional IDs are cut to their integer part, so 7.9
        // becomes 7.
        combo.SetItemData(index, static_cast<DWORD_PTR>(static_cast<int>(set.m_ID.GetValue(0))));
    }
    set.Close();
}

}  // namespace

void FillColorTypeCombo(CDatabase* pDatabase, CComboBox& combo) { FillTypeCombo<CColorTypeSet>(pDatabase, combo); }

void FillLayerTypeCombo(CDatabase* pDatabase, CComboBox& combo) { FillTypeCombo<CLayerTypeSet>(pDatabase, combo); }
