// The HUD's book displays of chapter two: the carried book's icon and the two counters.

#include <string>

#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"

namespace {
constexpr int kBooks = 6;
constexpr int kShelfBooks = 8;
}  // namespace

void UiManager::SetSach(int status, int id) {
    gw::Log::Info("UiManager: book icon {} status {}", id, status);
    gw::GameObject** icon = gw::ElementAt(Sachs, id, "UiManager.Sachs");
    // Any nonzero status shows the icon.
    if (icon && *icon) (*icon)->SetActive(status != 0);
}

void UiManager::SetBeDaUi(int index) {
    // Six hides the counter and other values show it. SetUiMission passes 6 minus GetSach(), so 2
    // there reads 4/6.
    if (BeDaUi) BeDaUi->SetActive(index != kBooks);
    if (BeDatxt) BeDatxt->SetText(std::to_string(index) + "/6");
}

void UiManager::SetSachSapXepUi(int index) {
    // Hidden at eight, yet the text is still written, so a later smaller count shows correctly at
    // once.
    if (SachSapXepUi) SachSapXepUi->SetActive(index != kShelfBooks);
    if (SachSapXepUiTxt) SachSapXepUiTxt->SetText(std::to_string(index) + "/8");
}
