/*
 * Toggles the developer panel and writes the chosen save point to both stored points; nothing here
 * loads a scene.
 */
#include "ui/ToolController.h"

#include "boot/Pref.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void ToolController::OnOff() {
    if (!tool) {
        gw::Log::Warning("ToolController: no panel to show");
        return;
    }
    tool->SetActive(!tool->activeSelf());
}

void ToolController::btn_Chapter(int chapter) {
    Pref::SetPointLoadChapter(engine(), chapter);
    Pref::SetPointSave(engine(), chapter);
}
