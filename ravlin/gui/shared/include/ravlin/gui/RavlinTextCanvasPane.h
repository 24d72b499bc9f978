// The message pane of the main window: a text pane that also keeps the
// whole text of every message, so that a resized pane shows them again.
#pragma once

#include <vkit/vcanvas.h>

#include <string>

class RavlinTextCanvasPane : public vTextCanvasPane {
public:
    RavlinTextCanvasPane() = default;

    // The kept text.
    const char *Get_TextOut() const { return Text_Out.c_str(); }
    // Replaces the kept text by a copy of text.
    void Set_TextOut(const char *text);
    // Appends text to the kept text.
    void Cat_TextOut(const char *text);

    // Draws the whole kept text at the cursor and hides the cursor, then
    // lets the toolkit resize its text area.
    void ResizeText(int rows, int cols) override;
    // Mouse events are only traced (mask 0x005).
    void TextMouseDown(int row, int col, int button) override;
    void TextMouseUp(int row, int col, int button) override;
    void TextMouseMove(int row, int col, int button) override;

private:
    std::string Text_Out;
};
