// The question card's two faces: a picture over the question, or the question alone, larger and
// centred. A picture on its way shows a quiet loading state rather than anything that reads as
// broken; one that never comes leaves the text-only face.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace qb {

class Image;
class Text;
class GameObject;

class QuestionCard : public Behaviour {
public:
    enum class Face { TextOnly, Loading, Picture };

    // Where the question text sits on each face, and how large it may be there.
    struct TextPlace {
        Vec2 pos, size;
        int maxSize = 50, minSize = 28;
    };

    Image* picture = nullptr;
    GameObject* loading = nullptr;  // the loading state, over the picture's place
    GameObject* spinner = nullptr;  // turns while loading
    Text* text = nullptr;
    TextPlace withPicture, alone;

    void Show(Face face);
    Face face() const { return face_; }

    void Update() override;

private:
    Face face_ = Face::TextOnly;
};

}  // namespace qb
