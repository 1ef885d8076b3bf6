#pragma once

// The tank screen's cleaning tool and tutorial pieces: the sponge and its button, the sponge's
// footprint, the dirt blots and the film over the glass, the tutorial's skip button and its step
// file "TankTutorial.xml".

#include "ContentKit.h"

namespace Content
{
void WriteTankTools(Output& out);
// The tank name panel and its tank chooser: plates, buttons, cups, the smile, the beauty bar.
void WriteTankNamePanel(Output& out);
// The design and backgrounds panels' plates, captions and close buttons, and the main-menu button.
void WriteModePanelPictures(Output& out);
} // namespace Content
