// A workspace with the real catalogue and stages set up field by field, plus a picture source that
// records what the reports ask for and hands back a small known picture.
#pragma once

#include "app/Workspace.h"
#include "model/Units.h"
#include "reports/PictureSource.h"
#include "reports/Rtf.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace mervanto::test {

// 5 x 1 BGR pixels with the bytes 0..14, so the block cuts it to 4 wide.
inline Picture SmallPicture() {
    Picture p;
    p.Width = 5;
    p.Height = 1;
    for (int i = 0; i < 15; ++i) p.Pixels.push_back(std::uint8_t(i));
    return p;
}

// The picture block the booklets write for a picture fitted to a box of twips.
inline std::string PictureBlock(const Picture& picture, int boxWidth, int boxHeight, bool fallback = false) {
    std::ostringstream out;
    WritePictureBlock(out, picture, boxWidth, boxHeight, fallback);
    return out.str();
}

class FakePictures : public PictureSource {
public:
    std::vector<std::pair<int, PictureKind>> taken;
    std::vector<PictureRequest> requests;
    Picture picture = SmallPicture();

    using PictureSource::Take;
    Picture Take(int stageSlot, PictureKind kind, const PictureRequest& request) override {
        taken.emplace_back(stageSlot, kind);
        requests.push_back(request);
        return picture;
    }
};

class ReportsTest : public ::testing::Test {
protected:
    std::unique_ptr<Workspace> ws = Workspace::Create();
    FakePictures pictures;
    DecimalSeparatorScope point{'.'};

    ReportsTest() { ws->Settings.Paper = "A4"; } // whatever the machine's locale says

    Match& match() { return ws->Match; }

    Stage& OpenStage(int slot, const std::string& name, const std::string& number, const std::string& range) {
        Stage& st = ws->Match.Stages[slot];
        st.InUse = 1;
        st.StageName = name;
        st.StageNumber = number;
        st.RangeName = range;
        return st;
    }

    // A prop of the named type in the stage's first free slot, with its first parameters set.
    Prop& Place(int stage, const std::string& type, std::vector<float> params = {},
                bool construction = false) {
        const int t = ws->Catalogue.FindByName(type);
        EXPECT_GE(t, 0) << type;
        const int slot = *FindFreePropSlot(ws->Match, stage);
        InitPropFromType(ws->Match, stage, slot, ws->Catalogue.Types[t], t, 100, 100);
        Prop& p = ws->Match.Stages[stage].Props[slot];
        p.Selected = 0;
        for (std::size_t k = 0; k < params.size(); ++k) p.P[k] = params[k];
        p.Ci = construction ? 1 : 0;
        return p;
    }
};

// Compares a document with its expected pieces, naming the first piece that differs.
inline void ExpectPieces(const std::string& document, const std::vector<std::string>& pieces) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string got = document.substr(at, pieces[i].size());
        ASSERT_EQ(got, pieces[i]) << "piece " << i << " at offset " << at;
        at += pieces[i].size();
    }
    EXPECT_EQ(document.substr(at), "") << "text after the last piece";
}

} // namespace mervanto::test
