#pragma once
#include <optional>
#include <vector>

#include <string>

#include "FaceGeometry.h"
#include "Rules.h"
#include "platform/Color.h"

namespace qv::assist {

// What a part's picture shows, read from its ink: the pixels not of its background colour (the
// colour of its bottom-left pixel, which stamping leaves out). Shares are of the ink's width.
struct PartLook {
    bool ink = false;      // the picture has any
    double curve = 0;      // how far the middle of the ink lies below its two ends (a smile > 0)
    double slant = 0;      // how far the ink's right end lies above its left end
    double tallness = 0;   // ink height over ink width
    double thickness = 0;  // the mean height of the ink in its columns, over its width
    vcl::TColor main = 0;  // the most common ink colour
    std::optional<vcl::TColor> iris;  // the mean of its coloured ink (neither dark nor pale grey)
    bool lidded = false;   // a dark band across the middle of the ink: an eye half shut
};
PartLook LookOfPart(const vcl::TBitmap& part);
// The part's size and the box its ink fills (the whole picture when it has none).
PartBox BoxOfPart(const vcl::TBitmap& part);

// What the photo shows for the choice of parts.
struct FaceLook {
    bool smiling = false;
    bool eyesOpen = true;                 // as far as the photo tells
    std::optional<bool> browsFaint;       // the brows stand out little from the skin
    std::optional<vcl::TColor> iris;      // the darker half of the eyes
    std::optional<vcl::TColor> clothing;  // the most common colour under the chin
};
FaceLook LookAtFace(const vcl::TBitmap& photo, const FaceGeometry& face);

// Choices among a gallery's looks (its readable parts, in gallery order): the index chosen,
// the first of equals; -1 when none has ink.
int ChooseMouth(const std::vector<PartLook>& parts, bool smiling);  // curved up, else the flattest
// Open eyes: an iris and no lid, its colour nearest the photo's; shut or narrowed eyes: a lidded
// part, else one without an iris.
int ChooseEyes(const std::vector<PartLook>& parts, std::optional<vcl::TColor> iris, bool open = true);
// The most level (a face at rest); among level ones, the thinnest for faint brows and the
// heaviest for the others.
int ChooseBrows(const std::vector<PartLook>& parts, std::optional<bool> faint = std::nullopt);
int ChooseBody(const std::vector<PartLook>& parts, std::optional<vcl::TColor> clothing);

// The part that is the chosen one mirrored left to right (its twin for the other side), or -1.
int MirrorTwin(const std::vector<vcl::TBitmap>& parts, int chosen);

}  // namespace qv::assist

namespace qv::assist {

// A gallery's part chosen by what the photo shows, from the pictures of its parts (an empty
// bitmap for a part that cannot be read), with its mirrored twin for the other side when the
// gallery has one, else the twin its caption names (as ChoosePart). Nothing when no part has
// ink, or for the body when no clothing is seen.
enum class PartKind { Eye, Brow, Mouth, Body };
std::optional<PartChoice> ChooseByLook(PartKind kind, const std::vector<std::string>& captions,
                                       const std::vector<vcl::TBitmap>& pictures, const FaceLook& look);

}  // namespace qv::assist
