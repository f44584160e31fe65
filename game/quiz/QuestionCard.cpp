/*
 * Switches the card between its faces: Show stores the face and lays the question text out for it,
 * and Update reads that face to turn the spinner only while loading.
 */
#include "game/quiz/QuestionCard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qb {

void QuestionCard::Show(Face face) {
    face_ = face;
    if (picture) picture->gameObject()->SetActive(face == Face::Picture);
    if (loading) loading->SetActive(face == Face::Loading);
    if (!text) return;
    // Loading shares the picture layout, so the text does not jump when the picture arrives.
    const TextPlace& place = face == Face::TextOnly ? alone : withPicture;
    text->transform()->SetPos(place.pos.x, place.pos.y).SetSize(place.size.x, place.size.y);
    text->fontSize = place.maxSize;
    text->maxSize = place.maxSize;
    text->minSize = place.minSize;
}

void QuestionCard::Update() {
    if (face_ != Face::Loading || !spinner) return;
    RectTransform* rt = spinner->transform();
    // 300 degrees a second is a full turn in 1.2 s; fmod keeps the angle within one turn.
    rt->localRotation = std::fmod(rt->localRotation - 300.f * Time::deltaTime(), 360.f);
}

}  // namespace qb
