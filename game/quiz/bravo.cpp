// The praise banner's grade picture.
#include "game/quiz/bravo.h"

#include "engine/ui/Graphic.h"

namespace qb {

void bravo::SetBravo(int restTime) {
    if (!title) return;
    if (restTime < 8) title->sprite = good;
    else if (restTime < 22) title->sprite = great;
    else title->sprite = excellent;
}

}  // namespace qb
