/*
 * Checks two static helpers of InformationPanel: one takes ids out of library symbol names, the
 * other spaces icons evenly down a column.
 */
#include "orvanta/levels/InformationPanel.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::InformationPanel;

TEST(InformationPanelTest, TheExtrasAreTheThirdPartOfEveryIconNameInTheLibrarysOrder) {
    const std::vector<std::string> names = {"Icon_Extra_shell", "PanelRight_EmptyExtra1", "Icon_Found_compass",
                                            "Icon_lonely",      "Iconic_Extra_no",        "Icon_Extra_anchor_old"};
    // A name must start with Icon_ and have a third part, so Icon_lonely drops out and
    // Icon_Extra_anchor_old gives just anchor.
    EXPECT_EQ(InformationPanel::extraIds(names), (std::vector<std::string>{"shell", "compass", "anchor"}));
    EXPECT_TRUE(InformationPanel::extraIds({}).empty());
}

TEST(InformationPanelTest, IconsShareAColumnOf392UnitsWithEqualWholeGaps) {
    // Three extras: gaps of 46, slots of 69.1.
    EXPECT_NEAR(InformationPanel::slotCentreY(0, 3), 115.1, 1e-9);
    // Each icon lies 46 + 69.1 = 115.1 below the last.
    EXPECT_NEAR(InformationPanel::slotCentreY(1, 3), 230.2, 1e-9);
    EXPECT_NEAR(InformationPanel::slotCentreY(2, 3), 345.3, 1e-9);
    // A single icon: (392 - 69.1) / 2 = 161.45, of which 161 is kept.
    EXPECT_NEAR(InformationPanel::slotCentreY(0, 1), 161 + 69.1, 1e-9);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
