// The plain dialog.
#include "game/ui/views/Dialog.h"

#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

void Dialog::OnClickCloseBtn() {
    UIMgr::instance().CloseWindows();
    PlayUiSound(1);
}
