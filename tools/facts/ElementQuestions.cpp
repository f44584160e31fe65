#include "tools/facts/ElementQuestions.h"
