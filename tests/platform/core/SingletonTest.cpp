#include "platform/core/Singleton.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Singletons.h"

namespace {

using platform::core::Singleton;
using platform::core::Singletons;

std::vector<std::string>& journal() {
    static std::vector<std::string> events;
    return events;
}

// Three kinds of shared object; each notes when it is made, disposed and destroyed. The
// last one reaches for the first from its destructor, as game objects do.
template <int N>
struct Shared {
    static inline const std::string NAME = "s" + std::to_string(N);
    Shared() { journal().push_back("make " + NAME); }
    ~Shared() {
        journal().push_back("destroy " + NAME);
        if (N == 3) get<1>();
    }
    void dispose() { journal().push_back("dispose " + NAME); }

    template <int M>
    static Shared<M>& get() {
        return *Singleton<Shared<M>>::get([] { return std::make_shared<Shared<M>>(); },
                                          {.dispose = [](Shared<M>& shared) { shared.dispose(); }});
    }
};

// A class whose constructor tells the shared instance from one built by hand.
struct Guarded {
    explicit Guarded(const Singleton<Guarded>::Token* token) : builtWithToken(token != nullptr) {}
    bool builtWithToken;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Singletons::resetAll();
        journal().clear();
    }
    void TearDown() override { journal().clear(); }
};

TEST_F(SingletonTest, OneInstanceUntilItIsResetThenANewOne) {
    Shared<1>& first = Shared<1>::get<1>();
    EXPECT_EQ(&Shared<1>::get<1>(), &first);
    EXPECT_EQ(journal(), (std::vector<std::string>{"make s1"}));

    const std::shared_ptr<Shared<1>> held = Singleton<Shared<1>>::current();
    Singleton<Shared<1>>::reset();
    // Whoever still holds the old one keeps it; the class makes a new one.
    EXPECT_EQ(Singleton<Shared<1>>::current(), nullptr);
    EXPECT_EQ(held.get(), &first);
    EXPECT_NE(&Shared<1>::get<1>(), &first);
    EXPECT_EQ(journal(), (std::vector<std::string>{"make s1", "dispose s1", "make s1"}));
}

TEST_F(SingletonTest, ResetAllDisposesEveryInstanceNewestFirstBeforeLettingAnyGo) {
    Shared<1>::get<1>();
    Shared<1>::get<2>();
    journal().clear();
    Singletons::resetAll();
    EXPECT_EQ(journal(), (std::vector<std::string>{"dispose s2", "dispose s1", "destroy s2", "destroy s1"}));
    EXPECT_EQ(Singleton<Shared<1>>::current(), nullptr);
    EXPECT_EQ(Singleton<Shared<2>>::current(), nullptr);
}

TEST_F(SingletonTest, AnInstanceMadeWhileOthersGoIsLetGoOfToo) {
    // s3 was made before s1: s1 is gone when s3's destructor asks for it again.
    Shared<1>::get<3>();
    Shared<1>::get<1>();
    journal().clear();
    Singletons::resetAll();
    EXPECT_EQ(journal(), (std::vector<std::string>{"dispose s1", "dispose s3", "destroy s1", "destroy s3", "make s1",
                                                   "dispose s1", "destroy s1"}));
    EXPECT_EQ(Singleton<Shared<1>>::current(), nullptr);
}

TEST_F(SingletonTest, AClassResetByItselfAndMadeAgainIsDisposedOnceByResetAll) {
    Shared<1>::get<1>();
    Singleton<Shared<1>>::reset();
    Shared<1>::get<1>();
    journal().clear();
    Singletons::resetAll();
    EXPECT_EQ(journal(), (std::vector<std::string>{"dispose s1", "destroy s1"}));
}

TEST_F(SingletonTest, ResetAllPutsTheStaticValuesBackAfterTheInstancesAreGone) {
    // A reset is registered for good: what it reaches lives as long as it does.
    const auto seen = std::make_shared<std::vector<std::string>>();
    Shared<1>::get<1>();
    platform::core::Clock::set(5000);
    platform::core::EventQueue::main().post([] {});
    Singletons::atReset([seen] {
        seen->push_back(Singleton<Shared<1>>::current() == nullptr ? "instances gone" : "instance still there");
    });
    Singletons::resetAll();
    EXPECT_EQ(*seen, (std::vector<std::string>{"instances gone"}));
    EXPECT_EQ(platform::core::Clock::getTimer(), 0);
    EXPECT_EQ(platform::core::EventQueue::main().pending(), 0U);
}

TEST_F(SingletonTest, OnlyTheSharedInstanceIsBuiltWithTheToken) {
    EXPECT_TRUE(Singleton<Guarded>::instance()->builtWithToken);
    EXPECT_FALSE(Guarded(nullptr).builtWithToken);
}

TEST_F(SingletonTest, ASlotHoldsWhatIsSetInItUntilTheReset) {
    const auto first = std::make_shared<Shared<4>>();
    Singleton<Shared<4>>::set(first);
    EXPECT_EQ(Singleton<Shared<4>>::current(), first);
    Singletons::resetAll();
    EXPECT_EQ(Singleton<Shared<4>>::current(), nullptr);
    // Emptied by hand, it is not kept for the reset either.
    Singleton<Shared<4>>::set(first);
    Singleton<Shared<4>>::set(nullptr);
    EXPECT_EQ(Singleton<Shared<4>>::current(), nullptr);
}

}  // namespace
