#pragma once

#include "Core/IPoint.h"

#include <vector>

struct ISpyEditor;

// The level editor's moving of its selection: the selection frame, arrow-key steps with their
// repeat delay and right-button dragging. One per field, beside its editor state.
struct ISpyEditorMotion
{
    // Frames between two arrow-key steps without Shift.
    static constexpr int KEY_REPEAT = 15;

    void Draw(const ISpyEditor& editor) const;
    void DrawSelection(const ISpyEditor& editor) const;
    void Update(ISpyEditor& editor, float dt);
    void OnMouseMove(ISpyEditor& editor, const IPoint& mouse);

    bool dragging = false;
    IPoint dragOffset;
    int keyRepeat = 0;
    // The last press in editor mode went to the scene, not to an editor control.
    bool sceneFocus = false;
    // Offsets of the dragged item's shadows and overlays to the mouse, in that order.
    std::vector<IPoint> childOffsets;
};
