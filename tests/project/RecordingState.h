// A project state that records its user-interface hooks.
#pragma once

#include <ravlin/ProjectState.h>

#include <string>
#include <vector>

// Each hook appends one string to events, so a test can compare kinds, arguments and order of
// calls in a single vector.
class RecordingState : public RavlinProjectState {
public:
    void Show_Notice(const char *text) override { events.push_back("notice:" + std::string(text)); }
    bool Ask_Yes_No(const char *question) override
    {
        // The question is recorded first, then the preset answer returned; it is no unless the
        // test sets it.
        events.push_back("ask:" + std::string(question));
        return answer;
    }
    void Beep() override { events.push_back("beep"); }
    void Set_Text(int id, const char *text) override
    {
        // An empty text for control 116 gives "text:116:". The text must not be null.
        events.push_back("text:" + std::to_string(id) + ":" + text);
    }
    void Set_Control(int id, int kind, int value) override
    {
        events.push_back("control:" + std::to_string(id) + ":" + std::to_string(kind) + ":" +
                         std::to_string(value));
    }
    void Report(const char *text) override { events.push_back("report:" + std::string(text)); }

    std::vector<std::string> events;
    bool answer = false;
};
