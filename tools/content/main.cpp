// brinemoor_content <output folder> [base folder]: writes the game's data set. Every byte depends
// only on the generator's code, its base files and the DejaVu fonts, so a rerun gives the same files.
#include "Catalogue.h"
#include "ContentKit.h"
#include "TankToolPictures.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <output folder> [base folder]\n", argv[0]);
        return 2;
    }
    const std::string base = argc > 2 ? argv[2] : CONTENT_BASE_DIR;
    try
    {
        Content::Output out(argv[1]);
        Content::WriteFonts(out);
        Content::WritePictures(out);
        Content::WriteCursorPictures(out);
        Content::WriteCollectibles(out);
        Content::WriteCubeMap(out);
        Content::WriteBackgroundScenePictures(out);
        Content::WriteFishPictures(out);
        Content::WriteBalloonPictures(out);
        Content::WriteParticleEffects(out);
        Content::WritePopupPictures(out);
        // The fish encyclopedia and the rank popups.
        Content::WriteFishipediaPictures(out);
        // The extra screens.
        Content::WriteExtrasContent(out);
        Content::WriteToolkitMenuPictures(out);
        Content::WriteStoreBuyPictures(out);
        // The tank screen's counters and button panels.
        Content::WriteTankPanelPictures(out);
        Content::WriteISpyScenePlay(out);
        // ---- hidden-object level editor ----
        Content::WriteISpyEditorContent(out);
        // ---- end of hidden-object level editor ----
        Content::WriteModels(out);
        Content::WriteSounds(out);
        Content::WriteMovie(out);
        // The layered animation: its layer set, script and pictures.
        Content::WriteLayeredAnimation(out);
        Content::WriteCutScene(out);
        Content::WriteStorePictures(out);
        Content::WriteUpgradeCoins(out);
        Content::WriteTexts(out);
        Content::WriteISpyContent(out);
        // The tank screen's sponge, dirt and tutorial pieces.
        Content::WriteTankTools(out);
        Content::WriteTankNamePanel(out);
        Content::WriteModePanelPictures(out);
        Content::WriteISpyResults(out);
        // The more-games screen, the fish view's slider fill, the screensaver options' labels.
        Content::WriteMoreGamesContent(out);
        Content::WriteHelpPagePictures(out);
        Content::WriteBaseData(out, base);
        std::printf("brinemoor_content: %zu files, %zu bytes in %s\n", out.Written().size(), out.TotalBytes(), argv[1]);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "brinemoor_content: %s\n", error.what());
        return 1;
    }
    return 0;
}
