#include "DecorationLooks.h"

#include <sstream>

namespace Content
{
std::string DecorationLook(const DecorationSpec& d)
{
    const bool plant = std::string(d.kind) == "plant";
    const bool shell = std::string(d.id) == "Decor_Shell";
    // Small insets keep the clickable rectangle on the drawn shape.
    const int side = d.width / 16, bottom = d.height / 20;
    std::ostringstream x;
    x << "    <baseTex texId=\"" << d.id << "\"/>\n    <States>\n";
    if (plant)
    {
        // The calm sway is a permanent state of its own, which the developer editor lists.
        x << "      <PerState t=\"sway\"><item t=\"mesh\" texId=\"" << d.id << "\" maxShift=\"" << d.height / 16
          << "\" meshW=\"3\" meshH=\"8\" angle=\"0\"/></PerState>\n"
          << "      <State t=\"idle\"><sway/></State>\n"
          << "      <State t=\"fast\"><item t=\"mesh\" texId=\"" << d.id << "\" maxShift=\"" << d.height / 10
          << "\" meshW=\"3\" meshH=\"8\" angle=\"0\" timeScale=\"3.000000\"/></State>\n";
    }
    else if (shell)
    {
        // The shell keeps its picture and its sparkle as permanent states: both of its states show
        // the picture; shining, it sparkles from its middle.
        x << "      <PerState t=\"picture\"><item t=\"static\" texId=\"" << d.id << "\"/></PerState>\n"
          << "      <PerState t=\"sparkle\"><item t=\"effect\" name=\"ShellShine\" x=\"" << d.width / 2
          << "\" y=\"" << d.height / 2 << "\" minPause=\"1.000000\" maxPause=\"2.000000\"/></PerState>\n"
          << "      <State t=\"idle\"><picture/></State>\n"
          << "      <State t=\"shine\"><picture/><sparkle/></State>\n";
    }
    else
    {
        x << "      <State t=\"idle\"><item t=\"static\" texId=\"" << d.id << "\"/></State>\n";
    }
    x << "    </States>\n    <Events>\n"
      << "      <Event eName=\"EVENT_NORMAL\" eComb=\"idle(4);idle(6)\"/>\n"
      << "      <Event eName=\"EVENT_MOUSE_DOWN\" eComb=\"" << (plant ? "fast(2)" : "idle(1)") << "\"/>\n"
      << "      <Event eName=\"EVENT_MOUSE_MOVE\" eComb=\"idle(1)\"/>\n";
    // The shell's own event: a click where its picture is opaque (the picture is its mask) or a
    // fish arriving at its fish point makes it shine.
    if (shell)
        x << "      <Event eName=\"Shine\" eComb=\"shine(2.5)\" playerEvent=\"MouseDown\" maskId=\"" << d.id
          << "\" x=\"0\" y=\"0\"/>\n";
    x << "    </Events>\n"
      << "    <border bottomY=\"" << bottom << "\" topY=\"0\" rightX=\"" << side << "\" leftX=\"" << side << "\"/>\n"
      << "    <fPoints>\n"
      << "      <fPoint" << (shell ? " eName=\"Shine\"" : "") << "><pos x=\"" << d.width / 2 << "\" y=\""
      << d.height / 3 << "\" z=\"20\"/>"
      << "<gr x=\"1.000000\" y=\"0.000000\" z=\"0.000000\"/><lookTo x=\"0\" y=\"" << d.height / 2
      << "\" z=\"0\"/></fPoint>\n"
      << "    </fPoints>\n";
    return x.str();
}
} // namespace Content
