/*
 * Drives OfflineConsent through its two-step sequence, an update followed by a form if one is
 * needed, and checks the order of callbacks, the status and the preference the answer leaves
 * behind. Callbacks of Update arrive through the scheduler, so the tests run it until idle before
 * they read the log. The preferences object outlives a single consent object, and that is how an
 * answer carries over to the next one.
 */
#include <gtest/gtest.h>

#include "engine/services/offline/OfflineConsent.h"
#include "engine/services/offline/OfflineNativePrefs.h"

using namespace gw;

namespace {
struct Fixture {
    // The clock and the preferences are declared before the consent object, whose constructor
    // takes them, so they are built first and destroyed last.
    ServiceScheduler clock;
    OfflineNativePrefs prefs;
    OfflineConsent consent;
    std::vector<std::string> log;
    explicit Fixture(ConsentBehaviour b = {}) : consent(clock, prefs, b) {}
    void UpdateThenForm() {
        consent.Update({.tagForUnderAgeOfConsent = false}, [this](auto error) {
            log.push_back(error ? "update error" : "updated");
            if (error) return;
            // The form is asked for only inside a successful update's callback, so a failed update
            // leaves one log entry and never reaches the form.
            consent.LoadAndShowConsentFormIfRequired(
                [this](auto e) { log.push_back(e ? "form error" : "dismissed"); });
        });
        clock.RunUntilIdle();
    }
};
}  // namespace

TEST(OfflineConsent, RequiredFormIsAnsweredAndTheStringStored) {
    struct Case {
        bool accept;
        std::string stored;
    };
    for (const Case& c : {Case{true, "1~2878.3234.1301.2253"}, Case{false, "1~"}}) {
        SCOPED_TRACE(c.accept);
        Fixture f(ConsentBehaviour{.accept = c.accept});
        EXPECT_FALSE(f.consent.CanRequestAds());
        f.UpdateThenForm();
        EXPECT_EQ(f.log, (std::vector<std::string>{"updated", "dismissed"}));
        EXPECT_EQ(f.consent.formsShown(), 1);
        EXPECT_TRUE(f.consent.CanRequestAds());
        EXPECT_EQ(f.prefs.GetString("IABTCF_AddtlConsent", "none"), c.stored);
    }
}

TEST(OfflineConsent, NotRequiredNeedsNoForm) {
    Fixture f(ConsentBehaviour{.required = false});
    f.UpdateThenForm();
    EXPECT_EQ(f.log, (std::vector<std::string>{"updated", "dismissed"}));
    EXPECT_EQ(f.consent.formsShown(), 0);
    EXPECT_TRUE(f.consent.CanRequestAds());
    // Getting the fallback back shows that no answer was written, although ads are allowed.
    EXPECT_EQ(f.prefs.GetString("IABTCF_AddtlConsent", "none"), "none");
}

TEST(OfflineConsent, UpdateAndFormFailuresComeBackAsErrors) {
    Fixture a(ConsentBehaviour{.updateFails = true});
    a.UpdateThenForm();
    EXPECT_EQ(a.log, (std::vector<std::string>{"update error"}));
    Fixture b(ConsentBehaviour{.formFails = true});
    b.UpdateThenForm();
    EXPECT_EQ(b.log, (std::vector<std::string>{"updated", "form error"}));
    EXPECT_FALSE(b.consent.CanRequestAds());
}

TEST(OfflineConsent, AnswerSurvivesARestartUntilReset) {
    ServiceScheduler clock;
    OfflineNativePrefs prefs;
    {
        OfflineConsent first(clock, prefs, {});
        first.Update({}, [&](auto) { first.LoadAndShowConsentFormIfRequired([](auto) {}); });
        clock.RunUntilIdle();
        ASSERT_EQ(first.status(), ConsentStatus::Obtained);
    }
    OfflineConsent second(clock, prefs, {});
    // The stored answer counts before this object has made any update of its own.
    EXPECT_TRUE(second.CanRequestAds());
    second.Update({}, [](auto) {});
    clock.RunUntilIdle();
    EXPECT_EQ(second.status(), ConsentStatus::Obtained);  // no second form
    second.Reset();
    EXPECT_FALSE(second.CanRequestAds());
    EXPECT_EQ(prefs.GetString("IABTCF_AddtlConsent", ""), "");
}

TEST(OfflineConsent, DesktopFormWaitsForThePlayer) {
    Fixture f(ConsentBehaviour{.autoAnswer = false});
    f.UpdateThenForm();
    EXPECT_TRUE(f.consent.formShowing());
    EXPECT_EQ(f.log, (std::vector<std::string>{"updated"}));
    EXPECT_TRUE(f.consent.AnswerForm(true));
    // The first answer closes the form, so a second one is refused. The log is read without
    // running the clock again, so the dismissal callback has to run inside AnswerForm.
    EXPECT_FALSE(f.consent.AnswerForm(true));
    EXPECT_EQ(f.log, (std::vector<std::string>{"updated", "dismissed"}));
}
