#pragma once
// What the head-only frame reads from the head once it is cut from the background: the skin's
// colour, the face as wide as that skin, the hair joined into one piece. Masks are one byte a
// pixel of the picture, row after row, 1 inside.
#include <cstdint>
#include <vector>

#include "HeadShape.h"
#include "platform/Bitmap.h"

namespace qv::assist {

// The colour of the face's skin: medians and spreads of luma and of the two colour
// differences over the middle of the face, robust to the eyes, brows and mouth in it.
class SkinColour {
public:
    SkinColour(const vcl::TBitmap& picture, const HeadShape& head);
    // Skin coloured: the face's colour differences and about its lightness.
    bool Like(const std::uint8_t* p) const;
    // Skin coloured and lit as most of the face is: as Like, but never darker or lighter than
    // the face by half its luma, however much shade and highlight the face holds.
    bool LikeLit(const std::uint8_t* p) const;
    // Skin coloured in light or shade: the face's colour differences at any lightness down to
    // a third of the face's. They are not scaled to the lightness: scaled, a dark
    // background's pass for the skin's.
    bool LikeInShade(const std::uint8_t* p) const;

private:
    // The two colour differences (luma, Cb, Cr in v) near the face's.
    bool SameDifferences(const int v[3]) const;

    bool known_ = false;
    int mid_[3] = {0, 0, 0}, spread_[3] = {0, 0, 0};
};

// The face as wide as its skin: on each row from halfway between the eyes and the mouth down to
// the mouth (below the ears), the run of head pixels through the face's middle that are not hair
// and have the skin's colour in light or shade (gaps of a pixel or two bridged), each run's half
// width stretched to the ellipse's widest; the median over the rows, the face's centre between
// the runs' middles. Kept near the detector's width: a cheek lost in shadow or a skin-coloured
// background beside it says little.
FaceGeometry SkinWide(const FaceGeometry& f, const vcl::TBitmap& picture, const SkinColour& skin,
                      const std::vector<std::uint8_t>& inHead, const std::vector<std::uint8_t>& hair);

// Hair hangs from the crown: only the pieces (four-connected) that reach above the forehead,
// upright, are kept; a piece beside the jaw alone is an ear's shadow, a collar or background.
void KeepHairFromTheCrown(std::vector<std::uint8_t>& hair, const HeadShape& head, int w, int h);

// Hair in pieces that reach both sides of the face (light or thin hair over the crown between
// them, which the colours did not take) joined by the crown's rim: the head's top edge above
// the face, as thick as a strand the smoothing keeps, from the leftmost piece to the rightmost.
// The region grows from one seed, and one head of hair is one region.
void JoinedOverTheCrown(std::vector<std::uint8_t>& hair, const std::vector<std::uint8_t>& inHead, const FaceGeometry& f,
                        int w, int h);

}  // namespace qv::assist
