// The quiz scene "Game": its objects, their names, sizes, positions, art and wiring.
#pragma once
#include <optional>
#include <string>

namespace qb {

class Scene;

void BuildGameScene(Scene& scene);

// The current question's right answer while one is on screen (the driver's `answer` command).
std::optional<std::string> QuizRightAnswer();

}  // namespace qb
