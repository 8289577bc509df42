// "Find or Select Props": the tree of every stage and its props with their positions, selecting a
// prop from it (switching to its stage), and the search for props that stand off their range.
#pragma once

#include "app/Workspace.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mervanto {

class Prompter;

// A prop by stage slot and prop slot.
struct PropRef {
    int Stage = -1;
    int Slot = -1;
    bool operator==(const PropRef&) const = default;
};

// One line of the tree. Stage lines refer to no prop (Prop.Stage < 0); a prop's line and its three
// position lines all refer to the prop.
struct FindNode {
    std::string Text;
    PropRef Prop;
    std::vector<FindNode> Children;
};

// Every stage in use with its props and their positions in the user's units, sorted by text at
// every level as the tree shows it.
std::vector<FindNode> BuildFindTree(const Workspace& ws);
// The props of the tree in its shown order, each once.
std::vector<PropRef> PropsInTreeOrder(const std::vector<FindNode>& tree);

// The floor of the range widened by 100 cm on every side; a prop outside it is off the range.
bool PropIsOffRange(const Range& range, float x, float z);
// The stage's library range, or none when its index points at no range.
const Range* StageRange(const Workspace& ws, const Stage& stage);

// Double click on a prop's line: clears the selection, switches to the prop's stage as the stage
// box does, and shows the prop selected.
void SelectFoundProp(Workspace& ws, PropRef prop);

// "Check for Off Range": the next prop in tree order after the one it found last that stands off
// its stage's range. With none it says so and starts from the top next time.
class OffRangeSearch {
public:
    std::optional<PropRef> Next(const Workspace& ws, Prompter& prompter, const std::vector<FindNode>& tree);

private:
    std::optional<PropRef> last_;
};

// The "FindProp" window's data: the tree it shows, and what its double click and its "Check for
// Off Range" button do while it is open (the window has no OK).
struct FindPropsData {
    std::vector<FindNode> Tree;
    std::function<void(PropRef)> Select;
    std::function<std::optional<PropRef>()> CheckOffRange;
};
// Tools, "Find or Select Props".
void FindProps(Workspace& ws, Prompter& prompter);

} // namespace mervanto
