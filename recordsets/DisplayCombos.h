// Combo fillers over the display type tables: each lists the table's NAME texts sorted by NAME,
// with the row's ID (truncated to an integer) as item data. Adding stops at the first item the
// combo refuses.
#pragma once

class CComboBox;
class CDatabase;

void FillColorTypeCombo(CDatabase* pDatabase, CComboBox& combo);
void FillLayerTypeCombo(CDatabase* pDatabase, CComboBox& combo);
