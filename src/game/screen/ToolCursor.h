#pragma once

// A tool panel whose picture follows the pointer while its tool is on (the food jar, the sponge,
// the landing net, the decoration mover). The panel draws only its button among the panels; the
// tank screen draws the tool's picture after everything else, so that the pointer stays on top
// of every panel and button.
class ToolCursor
{
  public:
    virtual ~ToolCursor() = default;
    virtual void DrawToolCursor() = 0;
};
