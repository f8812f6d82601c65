// A run's context: while it lives the low floors' slots hold its parts, after it what was there
// before, however contexts nest; its windows work on its own shared state.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Services.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/Paths.h"

namespace qv::test {
namespace {

TEST(Services, FillsTheSlotsWhileItLivesAndPutsBackWhatWasThere) {
    const TempRoot environment;
    StateStore& processStore = SharedStore();
    vcl::WindowSystem& processWs = vcl::Ws();
    vcl::HeadlessWindowSystem outerWs, innerWs;
    {
        Services outer({"/outer/root", &outerWs, nullptr});
        EXPECT_EQ(vcl::HostPath("D:\\RG\\3.bmp"), "/outer/root/D/RG/3.bmp");
        EXPECT_EQ(&vcl::Ws(), &outerWs);
        EXPECT_EQ(&SharedStore(), &outer.State());
        {
            // No root and no window system of its own: the ones in use stay.
            Services inner({"", nullptr, nullptr});
            EXPECT_EQ(inner.DataRoot(), "/outer/root");
            EXPECT_EQ(&vcl::Ws(), &outerWs);
            EXPECT_EQ(&SharedStore(), &inner.State());
            Services innermost({"/inner/root", &innerWs, nullptr});
            EXPECT_EQ(innermost.DataRoot(), "/inner/root");
            EXPECT_EQ(&vcl::Ws(), &innerWs);
        }
        EXPECT_EQ(outer.DataRoot(), "/outer/root");
        EXPECT_EQ(&vcl::Ws(), &outerWs);
        EXPECT_EQ(&SharedStore(), &outer.State());
    }
    EXPECT_EQ(vcl::DataRoot(), environment.Path().string());
    EXPECT_EQ(&vcl::Ws(), &processWs);
    EXPECT_EQ(&SharedStore(), &processStore);
}

TEST(Services, ItsWindowsWorkOnItsOwnSharedState) {
    const TempRoot root;
    vcl::HeadlessWindowSystem ws;
    Services services({root.Path().string(), &ws, nullptr});
    WindowSet& windows = services.OpenWindows("quorvale");
    TForm1& main = *windows.Main();
    EXPECT_EQ(&main.State(), &services.State());
    main.Fire("Button1", vcl::TEventKind::Click);  // clears the outline: the small fields noted
    EXPECT_TRUE(services.State().TakeWrites().smallFields);
    services.CloseWindows();
    EXPECT_EQ(services.Windows(), nullptr);
}

}  // namespace
}  // namespace qv::test
