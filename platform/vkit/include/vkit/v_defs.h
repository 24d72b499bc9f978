// Basic types, constants and table records of the window toolkit.
//
// Programs describe their menus, command bars, dialogs and status bars as
// static tables of the records below; the tables transcribe 1:1 as aggregate
// initialisers, field by field.
#pragma once

typedef int ItemVal;
typedef int vKey;

// Control types of a command table.
enum CmdType : int {
    C_EndOfList = 0,
    C_Blank = 2,
    C_BoxedLabel = 3,
    C_Button = 4,
    C_CheckBox = 5,
    C_ComboBox = 9,
    C_Frame = 10,
    C_Icon = 11,
    C_IconButton = 12,
    C_Label = 13,
    C_List = 14,
    C_RadioButton = 17,
    C_TextIn = 21,
    C_ToggleButton = 23,
    C_ToggleIconButton = 25,
    // Type of the commands that menu items send (never a table entry).
    C_Menu = 40
};

// Attribute bits of a command table entry and of a status field.  Bits that
// are not listed here are accepted and ignored.
typedef unsigned int CmdAttribute;
enum : unsigned int {
    CA_None = 0,
    CA_MainMsg = 0x1,         // the label that ShowModalDialog's message replaces
    CA_DefaultButton = 0x2,   // Enter presses this button
    CA_Hidden = 0x10,         // built hidden; keeps its place in the layout
    CA_NoBorder = 1024        // status field without a frame
};

// Kinds of SetValue.
enum ItemSetType : int {
    Checked = 0,
    Sensitive = 1,
    Value = 2,
    Hidden = 3,
    ChangeList = 4,
    ChangeListPtr = 5
};

// Sensitive field of command entries and status fields; sensitivity and
// check-mark bits of menu items.
enum : unsigned int {
    notSens = 0,
    isSens = 1,
    notChk = 0,
    isChk = 2
};

// Standard command ids.
enum : int {
    M_File = 32000,
    M_Line = 32090,
    M_New = 32100,
    M_Open = 32101,
    M_Save = 32103,
    M_SaveAs = 32104,
    M_Exit = 32108,
    M_CloseFile = 32109,
    M_Cut = 32110,
    M_Copy = 32111,
    M_Paste = 32112,
    M_Cancel = 32150,
    M_OK = 32152
};

// One control of a command bar or dialog; a table ends with type C_EndOfList.
// itemList holds a vIcon* (icon, icon button), a null-terminated char**
// (list, combo box) or a text.
struct CommandObject {
    CmdType cmdType;
    ItemVal cmdId;
    ItemVal retVal;
    const char *title;
    const void *itemList;
    CmdAttribute attrs;
    unsigned int Sensitive;
    ItemVal cFrame;
    ItemVal cRightOf;
    ItemVal cBelow;
    int size;
    const char *tip;
};

// One menu item; a menu ends with a null label.  A label "-" is a separator;
// "&" marks the mnemonic letter.  `sensitive` holds the isSens and isChk bits.
struct vMenu {
    const char *label;
    ItemVal menuId;
    unsigned int sensitive;
    const char *keyLabel;
    int accel;
    vMenu *SubMenu;
    unsigned int kShift;
};

// One status bar field; the bar ends with a null label.  The width comes from
// the initial label (trailing blanks included) when `width` is 0.
struct vStatus {
    const char *label;
    ItemVal statId;
    CmdAttribute attrs;
    unsigned int sensitive;
    int width;
};
