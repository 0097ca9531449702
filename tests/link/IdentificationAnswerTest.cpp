#include "link/IdentificationAnswer.h"

#include <gtest/gtest.h>

#include <string>

using namespace kolvex;

TEST(IdentificationAnswer, OneShapeForTheIdentificationAndTheLateAnswersItLeaves) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::size_t at;
        bool fits;   // as far as the text goes: a head waits for its rest
        bool whole;  // ten characters, the CR not needed
        bool withCr; // ten characters and the CR
    };
    const std::vector<Case> cases{
        {"HW4.0FW2.5\r", 0, true, true, true},
        {"HW4.0FW2.5", 0, true, true, false},
        {"HW4.0FW2.5X", 0, true, true, false},
        {"xxHW3.0FW5.1\r", 2, true, true, true},
        {"xxHW3.0FW5.1\r", 0, false, false, false},
        {"HW4.0FW2.", 0, true, false, false},
        {"HW4", 0, true, false, false},
        {"H", 0, true, false, false},
        {"", 0, true, false, false},
        {"HW4.0FW2.5\r", 12, false, false, false},
        // any version characters but the request's own bytes, which are its echo
        {"HWabcFW\x01\xff\x7f\r"s, 0, true, true, true},
        {"HW4.0FW2\0.\r"s, 0, true, true, true},
        {"HW4:0FW2.5\r", 0, false, false, false},
        {"HW4.0FW2.:\r", 0, false, false, false},
        {"HW4.0FW\r.5\r", 0, false, false, false},
        {"HW4.0FW:", 0, false, false, false},
        {"HW4.0XW2.5\r", 0, false, false, false},
        {"HX4.0FW2.5\r", 0, false, false, false},
        {"hw4.0fw2.5\r", 0, false, false, false},
        {"HW4.0FW2.5\n", 0, true, true, false},
    };
    for (const Case& c : cases) {
        const std::string where = "\"" + c.text + "\" at " + std::to_string(c.at);
        EXPECT_EQ(fitsIdentificationAnswer(c.text, c.at), c.fits) << where;
        EXPECT_EQ(identificationAnswerAt(c.text, c.at, false), c.whole) << where;
        EXPECT_EQ(identificationAnswerAt(c.text, c.at, true), c.withCr) << where;
    }
}
