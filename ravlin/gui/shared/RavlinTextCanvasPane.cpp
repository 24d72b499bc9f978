// The message pane and its kept text.
#include <ravlin/gui/RavlinTextCanvasPane.h>

#include <vkit/vutil.h>

namespace {
constexpr unsigned int kTraceMouse = 0x005;
} // namespace

void RavlinTextCanvasPane::Set_TextOut(const char *text)
{
    // A std::string must not be assigned from a null pointer, so null empties the kept text.
    Text_Out = text ? text : "";
}

void RavlinTextCanvasPane::Cat_TextOut(const char *text)
{
    if (text)
        Text_Out += text;
}

void RavlinTextCanvasPane::ResizeText(int rows, int cols)
{
    // The text comes from Text_Out alone, so a message must have gone through Set_TextOut or
    // Cat_TextOut to be drawn here.
    DrawText(Text_Out.c_str());
    DrawTextCursor(-1, -1);
    vTextCanvasPane::ResizeText(rows, cols);
}

void RavlinTextCanvasPane::TextMouseDown(int row, int col, int button)
{
    // The event is not passed on to vTextCanvasPane.
    vTrace(kTraceMouse, "TextMouseDown(r:%d,c:%d,btn:%d)\n", row, col, button);
}

void RavlinTextCanvasPane::TextMouseUp(int row, int col, int button)
{
    vTrace(kTraceMouse, "TextMouseUp(r:%d,c:%d,btn:%d)\n", row, col, button);
}

void RavlinTextCanvasPane::TextMouseMove(int row, int col, int button)
{
    vTrace(kTraceMouse, "TextMouseMove(r:%d,c:%d,btn:%d)\n", row, col, button);
}
