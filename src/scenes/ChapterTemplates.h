#pragma once
// The three chapter templates: the static geometry and decoration of each chapter, which the
// restore copies under the chapter root at every load of the game scene. Nothing refers to a
// template's objects; everything that is referred to lives in the game scene under its holder.

#include "engine/core/Engine.h"

class LoadData;

// The template of chapter `index` (0 to 2).
gw::Prefab ChapterTemplate(int index);
// Puts the three templates into the persistent holder.
void FillChapterTemplates(LoadData& holder);
