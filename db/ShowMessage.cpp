// ShowMessage through the model's message-box service.
#include "db/ShowMessage.h"

int ShowMessage(HWND hWnd, LPCTSTR text, LPCTSTR caption, UINT flags) {
    return ::MessageBox(hWnd, text, caption, flags | MB_TASKMODAL);
}
