TEST(Placeholder, Window) {}
