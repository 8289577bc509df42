// The field rows against the records: every member has its row, and each row's claims hold. Changing
// one field at a time, undo records it (or leaves it, as its row says) and both files keep it.
#include "model/Fields.h"
#include "app/History.h"
#include "persist/FileFixture.h"

#include <cmath>
#include <set>
#include <type_traits>
#include <utility>

namespace mervanto::test {
namespace {

// The number of members of an aggregate: the most initializers its braces take.
struct AnyMember {
    template <class T> operator T&() const; // only named in unevaluated braces
};
template <class T, class... A> constexpr std::size_t MemberCount() {
    if constexpr (requires { T{std::declval<A>()..., AnyMember{}}; })
        return MemberCount<T, A..., AnyMember>();
    else
        return sizeof...(A);
}

// A member without a row is a field no file, dump or undo knows: add its row in model/Fields.h.
static_assert(MemberCount<Prop>() == kPropFields.size(), "Prop and kPropFields differ");
static_assert(MemberCount<StageHeader>() == kStageFields.size(), "StageHeader and kStageFields differ");
static_assert(MemberCount<ViewPoint>() == kViewFields.size(), "ViewPoint and kViewFields differ");
static_assert(MemberCount<MatchTexts>() == kMatchFields.size(), "MatchTexts and kMatchFields differ");

// Another value, one the files hold exactly: floats to a quarter (two decimals keep it), counts and
// choices up by one, flags flipped, texts lengthened; of an array the first element, which every
// prop type has and a file never leaves out.
float Changed(float v) {
    return std::floor(v) + 7.25f;
}

template <class R> void Change(R& record, const MemberRef<R>& ref) {
    switch (ref.Kind) {
    case FieldKind::Float:
        record.*ref.Float = Changed(record.*ref.Float);
        break;
    case FieldKind::Int:
        record.*ref.Int += 1;
        break;
    case FieldKind::Flag:
        record.*ref.Flag = record.*ref.Flag ? 0 : 1;
        break;
    case FieldKind::Text:
        record.*ref.Text = (record.*ref.Text).empty() ? "Changed" : record.*ref.Text + " changed";
        break;
    case FieldKind::TextList:
        (record.*ref.TextList)[0] += " changed";
        break;
    case FieldKind::Params:
        (record.*ref.Params)[0] = Changed((record.*ref.Params)[0]);
        break;
    case FieldKind::Triple:
        (record.*ref.Triple)[1] = Changed((record.*ref.Triple)[1]);
        break;
    }
}

template <class R, std::size_t N> void ExpectDistinctRows(const std::array<Field<R>, N>& fields) {
    std::set<std::string_view> members;
    for (const Field<R>& f : fields) {
        EXPECT_TRUE(members.insert(f.Member).second) << f.Member << " has two rows";
        for (const Field<R>& g : fields) {
            if (&f == &g || f.Ref.Kind != g.Ref.Kind) continue;
            const bool same = f.Ref.Float == g.Ref.Float && f.Ref.Int == g.Ref.Int &&
                              f.Ref.Flag == g.Ref.Flag && f.Ref.Text == g.Ref.Text &&
                              f.Ref.TextList == g.Ref.TextList && f.Ref.Params == g.Ref.Params &&
                              f.Ref.Triple == g.Ref.Triple;
            EXPECT_FALSE(same) << f.Member << " and " << g.Member << " point at one member";
        }
        const bool stored = f.Where != Stored::Nowhere;
        EXPECT_EQ(stored, !f.Key.empty()) << f.Member << ": a stored field has a key, no other does";
        const bool text = f.Ref.Kind == FieldKind::Text || f.Ref.Kind == FieldKind::TextList;
        EXPECT_EQ(text && stored, f.MaxLength > 0) << f.Member << ": a stored text has a length";
    }
}

TEST(Fields, EveryRowNamesItsOwnMember) {
    ExpectDistinctRows(kPropFields);
    ExpectDistinctRows(kStageFields);
    ExpectDistinctRows(kViewFields);
    ExpectDistinctRows(kMatchFields);
}

class FieldGuardTest : public FileTest {
protected:
    static constexpr int kSlot = 0;

    // A fresh workspace with one stage of one paper target, its history started.
    void Fresh() {
        ws = Workspace::Create();
        std::istringstream in(kSampleRanges);
        LoadRangeLibrary(ws->Ranges, in);
        prompter = FakePrompter{};
        Stage& st = makeStage(kSlot, "Guard");
        st.ScoringType = Comstock;        // leaves a choice above it
        st.View.FlyEye = {100, 200, 300}; // values two decimals keep
        addProp(kSlot, "Classic Target", 300, 400);
        match().MatchName = "Guard Match";
        match().Assumptions[0] = "Standing";
        match().StageReady = 1;
        StartHistory(*ws);
    }

    Prop& prop() { return stage(kSlot).Props[0]; }

    // The readers take only names the catalogue and the range library have: the changed one too.
    void Rename(std::string_view member) {
        if (member == "ObjectName") {
            PropType& t = ws->Catalogue.Types[prop().TypeIndex];
            t.Name += " changed";
        } else if (member == "RangeName") {
            ws->Ranges.Main[stage(kSlot).RangeIndex].Name += " changed";
        }
    }

    // Changes the field, then checks what undo makes of it and what each file gives back.
    template <class R, class Of, class OfRead>
    void Guard(const Field<R>& f, Of of, OfRead ofRead, bool inStageFile, bool inMatchFile) {
        SCOPED_TRACE(std::string(f.Member));
        Fresh();
        Rename(f.Member);
        const R before = of();
        Change(of(), f.Ref);
        const bool content = f.Change != Undo::No && f.Change != Undo::Selection;
        EXPECT_EQ(RecordStep(*ws), content) << "whether undo records this change";
        if (content) {
            ASSERT_TRUE(UndoStep(*ws));
            EXPECT_TRUE(SameField(of(), before, f.Ref)) << "undo restores it";
            ASSERT_TRUE(RedoStep(*ws));
        }
        const R changed = of();
        if (!stage(kSlot).InUse || !prop().InUse) return; // nothing of it is written
        if (inStageFile) {
            ASSERT_EQ(readStage(writeStage(kSlot)), ReadEnd::Complete);
            EXPECT_TRUE(SameField(ofRead(5), changed, f.Ref)) << "the stage file keeps it";
        }
        if (inMatchFile) {
            ASSERT_EQ(readMatch(writeMatch()), ReadEnd::Complete);
            EXPECT_TRUE(SameField(ofRead(kSlot), changed, f.Ref)) << "the match file keeps it";
        }
    }
};

bool InStageFile(Stored where) {
    return where == Stored::PropItem || where == Stored::ViewItem || where == Stored::StageLine;
}
bool InMatchFile(Stored where) {
    return InStageFile(where) || where == Stored::MatchLine || where == Stored::MatchBody;
}

TEST_F(FieldGuardTest, EachPropFieldIsRecordedAndKept) {
    for (const PropField& f : kPropFields)
        Guard(
            f, [this]() -> Prop& { return prop(); },
            [this](int slot) -> Prop& { return stage(slot).Props[0]; }, InStageFile(f.Where),
            InMatchFile(f.Where));
}

TEST_F(FieldGuardTest, EachStageFieldIsRecordedAndKept) {
    for (const StageField& f : kStageFields)
        Guard(
            f, [this]() -> StageHeader& { return stage(kSlot); },
            [this](int slot) -> StageHeader& { return stage(slot); }, InStageFile(f.Where),
            InMatchFile(f.Where));
}

TEST_F(FieldGuardTest, EachViewFieldIsKeptAndTheSelectionNever) {
    for (const ViewField& f : kViewFields) {
        Guard(
            f, [this]() -> ViewPoint& { return stage(kSlot).View; },
            [this](int slot) -> ViewPoint& { return stage(slot).View; }, InStageFile(f.Where),
            InMatchFile(f.Where));
        if (f.Where != Stored::ViewItemOff) continue;
        stage(kSlot).View.*f.Ref.Flag = 1;
        readStage(writeStage(kSlot));
        EXPECT_EQ(stage(5).View.*f.Ref.Flag, 0) << f.Member;
    }
}

TEST_F(FieldGuardTest, EachMatchTextIsRecordedAndKept) {
    for (const MatchField& f : kMatchFields)
        Guard(
            f, [this]() -> MatchTexts& { return match(); }, [this](int) -> MatchTexts& { return match(); },
            false, InMatchFile(f.Where));
}

} // namespace
} // namespace mervanto::test
