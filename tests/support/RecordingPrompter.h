/*
 * A Prompter that records every message and question in boxes, in the order they come. askYesNo
 * answers from the front of the answers queue, and withdrawn question texts are kept in withdrawn.
 * texts gives the box texts alone for comparison.
 */
#pragma once

#include "link/Prompter.h"

#include <deque>
#include <string>
#include <vector>

namespace kolvex::test {

// Records every box an operation raises; answers questions from a queue ("Ne" when it runs dry).
class RecordingPrompter final : public Prompter {
public:
    struct Box {
        BoxKind kind;
        std::string text;
        bool question;
        bool defaultNo = false; // "Ne" is the button Enter presses
    };

    void showMessage(BoxKind kind, const std::string& text) override { boxes.push_back({kind, text, false}); }
    bool askYesNo(BoxKind kind, const std::string& text) override {
        boxes.push_back({kind, text, true});
        // An empty queue answers no, and the question is still recorded.
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool askYesNoDefaultNo(BoxKind kind, const std::string& text) override {
        const bool answer = askYesNo(kind, text);
        // askYesNo has just appended this question's box, so the flag lands on it.
        boxes.back().defaultNo = true;
        return answer;
    }
    void withdrawQuestion(const std::string& text) override { withdrawn.push_back(text); }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const auto& box : boxes)
            result.push_back(box.text);
        return result;
    }

    std::vector<Box> boxes;
    std::deque<bool> answers;
    std::vector<std::string> withdrawn;
};

} // namespace kolvex::test
