// CAboutDlg: the About box (template 100), reached only from the frame's menu, which the program
// never creates.
#pragma once

#include "platform/ui/CDialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
