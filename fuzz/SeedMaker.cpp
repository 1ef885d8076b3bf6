// Writes the binary seeds of the fuzz corpora (images, archives, sounds, movies, binary models and
// effects) with the same generators the unit tests use. Run by hand when a seed changes:
//   fuzz_seed_maker <fuzz/corpus folder>
#include "Core/BinaryWriter.h"
#include "Core/Xml.h"
#include "ModelFixtures.h"
#include "audio/helpers/OggTone.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleSystem.h"
#include "platform/video/helpers/TheoraMovie.h"
#include "resources/ImageFixtures.h"

#include <minizip/zip.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace
{
// Set by main before the first Write; all seeds go below it.
std::filesystem::path root;

// The target names the corpus folder, made when it is not there yet. A seed of the same name is
// overwritten, so the tool can be run again over an existing corpus.
void Write(const std::string& target, const std::string& name, const std::string& bytes)
{
    const std::filesystem::path folder = root / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// The zip is built in a temporary file and read back as bytes. All calls use the same file name,
// which works because they run one after another and each removes the file before it returns. The
// map sorts the entries by name, whatever order the caller lists them in: "f0a.jpg" comes before
// "f0c.jpg", and "index.xml" last.
std::string ZipBytes(const std::map<std::string, std::string>& entries)
{
    const std::string path = (std::filesystem::temp_directory_path() / "brinemoor-seed.zip").string();
    zipFile zip = zipOpen64(path.c_str(), 0);
    for (const auto& entry : entries)
    {
        // Zeroed, so no clock time gets into the archive and the same entries do not differ by the
        // time of the run.
        zip_fileinfo info = {};
        zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zip, entry.second.data(), unsigned(entry.second.size()));
        zipCloseFileInZip(zip);
    }
    // The central directory is written on closing, so the file is a complete zip only after this
    // and must not be read earlier.
    zipClose(zip, nullptr);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// Gives one byte for each channel of each pixel, so the arguments must match the picture they are
// used for: 8 x 4 with 4 channels gives 128. The values climb by 7 and wrap at 256 (252 is
// followed by 3), so neighbouring samples differ and all 256 values occur before the pattern
// repeats.
std::vector<uint8_t> Ramp(int width, int height, int channels)
{
    std::vector<uint8_t> samples;
    for (int i = 0; i < width * height * channels; ++i)
        samples.push_back(uint8_t(i * 7));
    return samples;
}

void Images()
{
    using namespace ImageFixtures;
    Write("png", "rgba.png", PngBytes(8, 4, PNG_COLOR_TYPE_RGB_ALPHA, Ramp(8, 4, 4)));
    Write("png", "rgb.png", PngBytes(5, 3, PNG_COLOR_TYPE_RGB, Ramp(5, 3, 3)));
    Write("png", "gray.png", PngBytes(4, 4, PNG_COLOR_TYPE_GRAY, Ramp(4, 4, 1)));
    Write("png", "grayalpha.png", PngBytes(3, 2, PNG_COLOR_TYPE_GRAY_ALPHA, Ramp(3, 2, 2)));
    // Eight indices for 4 x 2 pixels, each 0 or 1 because the palette has two colours.
    Write("png", "palette.png",
          PalettePngBytes(4, 2, {{255, 0, 0, 255}, {0, 255, 0, 128}}, {0, 1, 1, 0, 1, 0, 0, 1}, {255, 128}));
    const std::string color = JpegBytes(16, 8, 3, Ramp(16, 8, 3));
    const std::string gray = JpegBytes(16, 8, 1, Ramp(16, 8, 1));
    Write("jpeg", "color.jpg", color);
    Write("jpeg", "gray.jpg", gray);
    Write("jpegalpha", "pair", color + "\n--alpha--\n" + gray);
    // The alpha picture is 8 x 8 against a colour picture of 16 x 8, so the two sizes disagree.
    Write("jpegalpha", "smaller_alpha", color + "\n--alpha--\n" + JpegBytes(8, 8, 1, Ramp(8, 8, 1)));
    // DXT1 stores each 4 x 4 block in 8 bytes, so 8 x 8 pixels make four blocks and 32 bytes.
    Write("dds", "dxt1.dds", DdsBytes(8, 8, 32, 1, "DXT1", std::string(32, '\x55')));
    // DXT5 takes 16 bytes a block. The 8 x 8 level has four blocks, 64 bytes; the 4 x 4, 2 x 2 and
    // 1 x 1 levels still need a whole block each, hence the three 16s.
    Write("dds", "dxt5_mips.dds", DdsBytes(8, 8, 64, 4, "DXT5", std::string(64 + 16 + 16 + 16, '\x33')));
}

void Archives()
{
    // Streamed animation: an index and the colour + alpha pair of each frame.
    const char* index = R"(<Frames count="2" frameWidth="32" frameHeight="32" fpsFactor="2">
  <frame name="f0" innerX="2" innerY="4" width="16" height="8"/>
  <frame name="f1" innerX="8" innerY="8" width="8" height="8"/>
</Frames>)";
    using ImageFixtures::JpegBytes;
    // Each frame has a colour file ending in "c" and an alpha file ending in "a" after its name.
    // Their sizes have to agree with the index: 16 x 8 for f0, 8 x 8 for f1.
    Write("anim", "two_frames.anim",
          ZipBytes({{"index.xml", index},
                    {"f0c.jpg", JpegBytes(16, 8, 3, Ramp(16, 8, 3))},
                    {"f0a.jpg", JpegBytes(16, 8, 1, Ramp(16, 8, 1))},
                    {"f1c.jpg", JpegBytes(8, 8, 3, Ramp(8, 8, 3))},
                    {"f1a.jpg", JpegBytes(8, 8, 1, Ramp(8, 8, 1))}}));
    Write("zip", "two_entries.zip", ZipBytes({{"index.xml", index}, {"a/b.txt", std::string(300, 'b')}}));
    // The literals join into one line, with no white space between the tags. The second row holds
    // the special cases: a run of three spaces, a cell of two paragraphs and an empty cell
    // repeated four times.
    const std::string content =
        R"(<?xml version="1.0"?><office:document-content><office:body><office:spreadsheet><table:table>)"
        R"(<table:table-row><table:table-cell><text:p>id</text:p></table:table-cell>)"
        R"(<table:table-cell><text:p>English</text:p></table:table-cell></table:table-row>)"
        R"(<table:table-row><table:table-cell><text:p>hello</text:p></table:table-cell>)"
        R"(<table:table-cell><text:p>one<text:s text:c="3"/>two</text:p><text:p>line</text:p></table:table-cell>)"
        R"(<table:table-cell table:number-columns-repeated="4"/></table:table-row>)"
        R"(</table:table></office:spreadsheet></office:body></office:document-content>)";
    Write("texttableods", "table.ods",
          ZipBytes({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}}));
}

void Media()
{
    Write("ogg", "tone.ogg", AudioTest::EncodeOggTone(1, 8000, 0.1, 440.0));
    Write("ogg", "stereo.ogg", AudioTest::EncodeOggTone(2, 11025, 0.05, 880.0));
    VideoTest::MovieSpec spec;
    // Theora codes pictures in 16 x 16 macroblocks, so each frame here is a single one.
    spec.width = 16;
    spec.height = 16;
    spec.frames = 3;
    spec.audioChannels = 0;
    spec.quality = 10;
    const std::vector<unsigned char> silent = VideoTest::EncodeTheoraMovie(spec);
    Write("theora", "silent.ogv", std::string(silent.begin(), silent.end()));
    // The same spec is used again, so the second movie differs from the first only in its sound
    // track.
    spec.audioChannels = 1;
    spec.audioRate = 8000;
    const std::vector<unsigned char> sound = VideoTest::EncodeTheoraMovie(spec);
    Write("theora", "sound.ogv", std::string(sound.begin(), sound.end()));
}

void Binaries(const std::string& effectsXml)
{
    Write("modelbin", "two_bones.bin", SceneTest::TwoBoneModelBinary());
    Write("model", "two_bones.xml", SceneTest::TwoBoneModelXml());
    // The effects of the XML fixture in their binary form.
    EffectLibrary& library = EffectLibrary::Instance();
    // Without the effects only this last seed is left out; both model seeds are already written.
    if (!library.LoadXml(effectsXml, "seed"))
        return;
    BinaryWriter writer;
    writer.WriteInt(2);
    // Each count goes before the items it counts, here the effects and below the systems of each
    // effect, so a reader knows how many follow. Changing the order or width of these writes
    // changes the format of the seed.
    writer.WriteInt(int32_t(library.Effects().size()));
    for (const ParticleEffect* effect : library.Effects())
    {
        writer.WriteString(effect->name);
        writer.WriteInt(int32_t(effect->systems.size()));
        for (const AbstractParticleSystem* system : effect->systems)
            system->SaveBinary(writer);
    }
    Write("effectsbin", "sparks.pbi", std::string(writer.Data().begin(), writer.Data().end()));
    // The library is one shared instance, so the loaded effects would otherwise stay in it after
    // this function.
    library.Clear();
}
} // namespace

int main(int argc, char** argv)
{
    // Needs two arguments, the corpus folder and the effects XML. With fewer it stops before
    // anything is written.
    if (argc < 3)
        return 2;
    root = argv[1];
    Images();
    Archives();
    Media();
    Binaries(argv[2]);
    return 0;
}
