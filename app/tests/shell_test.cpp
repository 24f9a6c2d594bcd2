TEST(P,Q){}
